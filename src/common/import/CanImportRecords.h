#pragma once

#include <memory>
#include <string>

#include "common/import/ImportDialogue.h"

namespace purso {

class ImportDelegate;

// A screen on which a file handed to the application can be imported: the root tab screen,
// the onboarding pages, the backup screen.
class CanImportRecords {
public:
    virtual ~CanImportRecords() = default;

    // Not owned; set before importRecords.
    ImportDelegate* importDelegate = nullptr;

    // Asks for the policy, covers the window with the progress overlay, imports through the
    // import delegate and reloads the screen that shows the data (see runImportDialogue).
    // Nothing happens without an import delegate. A file handed over while an import of this
    // screen runs waits for it to end and is then offered with its own policy choice. The
    // choice names the file by fileName when there is one.
    virtual void importRecords(std::string data, std::string fileName = {}) = 0;

    // From the policy choice until the overlay has gone.
    bool isImporting() const { return importing_->running; }
    // Files handed over during an import, not yet offered.
    std::size_t waitingImportCount() const { return importing_->waiting.size(); }

protected:
    // Shared with the running dialogue, which may outlive the screen.
    std::shared_ptr<ImportDialogueState> importing_ = std::make_shared<ImportDialogueState>();
};

}  // namespace purso

#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace purso {

class CanReloadData;
class ImportDelegate;
class MainQueue;
class ViewController;

// A file handed over for import: its bytes, and the name the policy choice shows (may be empty).
struct ImportFile {
    std::string data;
    std::string name;
};

// The import dialogues of one screen: whether one runs, and the files handed over meanwhile,
// oldest first.
struct ImportDialogueState {
    // From the policy choice until it was cancelled or the overlay has gone.
    bool running = false;
    std::deque<ImportFile> waiting;
    // The screen's files are backups: a replace with one is kept in the journal's history as a
    // restore.
    bool restore = false;
};

// The import dialogue on a screen: the policy choice, which names the file (when it has a name)
// and how many entries it holds; on cancel nothing more. Otherwise the
// progress overlay, the import under the chosen policy with its progress shown, on success the
// reload of screenToReloadAfterImport(presenter), then the success or failure mark. A late
// answer after the screens are gone is ignored, and only the first completion counts.
// Two imports at once would write the store in one another's transaction, so a file handed over
// while a dialogue of `state` runs waits in `state.waiting`; when the dialogue ends, the oldest
// waiting file gets its own dialogue (policy choice first), until none is left. Files waiting
// when the presenter has gone have no screen to be offered on and are let go.
void runImportDialogue(ViewController& presenter, ImportDelegate& importDelegate, std::string data,
                       MainQueue& mainQueue, std::shared_ptr<ImportDialogueState> state, std::string fileName = {});

// How many entries an exchange file offers: its lines that are not blank, but for a first line
// that is not an entry (the title line, as the import reads it). Lines that turn out not to be
// entries are skipped by the import and counted in its result.
std::size_t offeredEntryCount(std::string_view data);

// The screen that shows the data under the presenter: the presenter itself when it can reload,
// else the top screen of the presenter's navigation stack, or of the selected tab's stack when
// the presenter is a tab bar; nothing when that screen cannot reload.
CanReloadData* screenToReloadAfterImport(ViewController& presenter);

}  // namespace purso

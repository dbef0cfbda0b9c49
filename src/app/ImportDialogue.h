#pragma once

#include <memory>
#include <string>

namespace purso {

class CanReloadData;
class ImportDelegate;
class MainQueue;
class ViewController;

// The import dialogue on a screen: the policy choice; on cancel nothing more. Otherwise the
// progress overlay, the import under the chosen policy with its progress shown, on success the
// reload of screenToReloadAfterImport(presenter), then the success or failure mark. A late
// answer after the screens are gone is ignored, and only the first completion counts.
// `importing` is true from the start until the choice was cancelled or the overlay has gone;
// while it is true a second dialogue is not started, since two imports at once would write
// the store in one another's transaction.
void runImportDialogue(ViewController& presenter, ImportDelegate& importDelegate, std::string data,
                       MainQueue& mainQueue, std::shared_ptr<bool> importing);

// The screen that shows the data under the presenter: the presenter itself when it can reload,
// else the top screen of the presenter's navigation stack, or of the selected tab's stack when
// the presenter is a tab bar; nothing when that screen cannot reload.
CanReloadData* screenToReloadAfterImport(ViewController& presenter);

}  // namespace purso

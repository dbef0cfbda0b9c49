/*
 * Takes a file through the policy choice, the import and the closing mark, then turns to the next
 * waiting file. runImportDialogue chains these steps as callbacks, and endDialogue is where a
 * cancelled and a completed dialogue meet. The callbacks share one state, whose running flag keeps
 * imports from overlapping. They hold the presenter and the overlay weakly, but the import
 * delegate and the main queue by plain pointer and reference, so those two must outlive the
 * dialogue.
 */
#include "common/import/ImportDialogue.h"

#include <cstdint>
#include <memory>

#include "common/import/ImportDelegate.h"
#include "common/import/ImportPolicyChoice.h"
#include "exchange/CsvExportImportDataConverter.h"
#include "kit/CanReloadData.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/alerts/CircularProgressViewController.h"

namespace purso {

CanReloadData* screenToReloadAfterImport(ViewController& presenter) {
    if (auto* itself = dynamic_cast<CanReloadData*>(&presenter)) return itself;
    ViewController* stack = &presenter;
    // Without a selected tab, stack becomes null, the cast below gives null as well, and the
    // function returns nullptr.
    if (auto* tabs = dynamic_cast<TabBarController*>(&presenter)) stack = tabs->selectedViewController();
    auto* navigation = dynamic_cast<NavigationController*>(stack);
    if (!navigation || !navigation->topViewController()) return nullptr;
    return dynamic_cast<CanReloadData*>(navigation->topViewController());
}

namespace {

// The dialogue has ended: the next waiting file, if any, gets its dialogue.
void endDialogue(const std::weak_ptr<ViewController>& weakPresenter, ImportDelegate* importer, MainQueue& mainQueue,
                 const std::shared_ptr<ImportDialogueState>& state) {
    // Cleared before the next file is started, or runImportDialogue would put that file straight
    // back in the queue.
    state->running = false;
    if (state->waiting.empty()) return;
    auto presenter = weakPresenter.lock();
    if (!presenter) {
        state->waiting.clear();
        return;
    }
    auto next = std::move(state->waiting.front());
    state->waiting.pop_front();
    runImportDialogue(*presenter, *importer, std::move(next.data), mainQueue, state, std::move(next.name));
}

}  // namespace

std::size_t offeredEntryCount(std::string_view data) {
    std::size_t count = 0;
    bool first = true;
    // A title line, an entry, a blank line and a second entry bring count to 0, 1, 1 and 2. A
    // newline at the very end leaves data empty and adds no further line.
    while (!data.empty()) {
        const auto end = data.find('\n');
        const auto line = data.substr(0, end);
        // The first line is the file's title line unless it reads as an entry, as the import
        // takes it.
        const bool title = first && !CsvExportImportDataConverter().parseLine(line);
        first = false;
        // The carriage return is among the skipped characters, so a blank line ending in CR LF is
        // not counted.
        if (!title && line.find_first_not_of(" \t\r") != std::string_view::npos) ++count;
        if (end == std::string_view::npos) break;
        data.remove_prefix(end + 1);
    }
    return count;
}

void runImportDialogue(ViewController& presenter, ImportDelegate& importDelegate, std::string data,
                       MainQueue& mainQueue, std::shared_ptr<ImportDialogueState> state, std::string fileName) {
    if (!state) state = std::make_shared<ImportDialogueState>();
    if (state->running) {
        state->waiting.push_back({std::move(data), std::move(fileName)});
        return;
    }
    // Set before the choice is shown, so a file handed over while the user is still deciding waits
    // too.
    state->running = true;
    std::weak_ptr<ViewController> weakPresenter = presenter.weak_from_this();
    ImportDelegate* importer = &importDelegate;
    // Counted while data is whole, since the closure below takes the bytes over.
    const auto offered = static_cast<std::int64_t>(offeredEntryCount(data));
    ImportOptions options{.sourceName = fileName, .restore = state->restore};
    auto choice = makeImportPolicyChoice(ImportFileSummary{std::move(fileName), offered}, [weakPresenter, importer, data = std::move(data), options = std::move(options),
                                          &mainQueue, state](ImportPolicyChoiceAlertResult result) mutable {
        auto presenter = weakPresenter.lock();
        if (result.isCancel() || !presenter) return endDialogue(weakPresenter, importer, mainQueue, state);
        auto overlay = CircularProgressViewController::present(*presenter, mainQueue);
        std::weak_ptr<CircularProgressViewController> weakOverlay = overlay;
        // Shared by both callbacks: once the first completion sets it, late progress and further
        // completions are ignored.
        auto finished = std::make_shared<bool>(false);
        importer->importFileData(
            std::move(data), *result.policy, std::move(options),
            [weakOverlay, finished](double fraction) {
                if (*finished) return;
                if (auto overlay = weakOverlay.lock()) overlay->setProgress(fraction);
            },
            [weakPresenter, weakOverlay, finished, importer, &mainQueue, state](bool succeeded) {
                if (*finished) return;
                *finished = true;
                if (succeeded)
                    if (auto presenter = weakPresenter.lock())
                        if (auto* screen = screenToReloadAfterImport(*presenter)) screen->reloadData();
                auto overlay = weakOverlay.lock();
                // With no overlay left there is no mark to wait for, so the dialogue ends at once.
                // Otherwise running stays set until finish calls back, which keeps the next choice
                // from appearing over the mark.
                if (!overlay) return endDialogue(weakPresenter, importer, mainQueue, state);
                overlay->finish(succeeded, [weakPresenter, importer, &mainQueue, state] {
                    endDialogue(weakPresenter, importer, mainQueue, state);
                });
            });
    });
    presenter.present(choice, true);
}

}  // namespace purso

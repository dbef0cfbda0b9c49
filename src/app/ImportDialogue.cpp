#include "app/ImportDialogue.h"

#include <memory>

#include "app/CanReloadData.h"
#include "app/CircularProgressViewController.h"
#include "app/ImportDelegate.h"
#include "app/ImportPolicyChoice.h"
#include "app/NavigationController.h"
#include "app/TabBarController.h"

namespace purso {

CanReloadData* screenToReloadAfterImport(ViewController& presenter) {
    if (auto* itself = dynamic_cast<CanReloadData*>(&presenter)) return itself;
    ViewController* stack = &presenter;
    if (auto* tabs = dynamic_cast<TabBarController*>(&presenter)) stack = tabs->selectedViewController();
    auto* navigation = dynamic_cast<NavigationController*>(stack);
    if (!navigation || !navigation->topViewController()) return nullptr;
    return dynamic_cast<CanReloadData*>(navigation->topViewController());
}

void runImportDialogue(ViewController& presenter, ImportDelegate& importDelegate, std::string data,
                       MainQueue& mainQueue, std::shared_ptr<bool> importing) {
    if (!importing) importing = std::make_shared<bool>(false);
    if (*importing) return;
    *importing = true;
    std::weak_ptr<ViewController> weakPresenter = presenter.weak_from_this();
    ImportDelegate* importer = &importDelegate;
    auto choice = makeImportPolicyChoice([weakPresenter, importer, data = std::move(data), &mainQueue,
                                          importing](ImportPolicyChoiceAlertResult result) mutable {
        auto presenter = weakPresenter.lock();
        if (result.isCancel() || !presenter) {
            *importing = false;
            return;
        }
        auto overlay = CircularProgressViewController::present(*presenter, mainQueue);
        std::weak_ptr<CircularProgressViewController> weakOverlay = overlay;
        auto finished = std::make_shared<bool>(false);
        importer->importFileData(
            std::move(data), *result.policy,
            [weakOverlay, finished](double fraction) {
                if (*finished) return;
                if (auto overlay = weakOverlay.lock()) overlay->setProgress(fraction);
            },
            [weakPresenter, weakOverlay, finished, importing](bool succeeded) {
                if (*finished) return;
                *finished = true;
                if (succeeded)
                    if (auto presenter = weakPresenter.lock())
                        if (auto* screen = screenToReloadAfterImport(*presenter)) screen->reloadData();
                auto overlay = weakOverlay.lock();
                if (!overlay) {
                    *importing = false;
                    return;
                }
                overlay->finish(succeeded, [importing] { *importing = false; });
            });
    });
    presenter.present(choice, true);
}

}  // namespace purso

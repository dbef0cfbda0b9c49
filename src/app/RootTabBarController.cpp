#include "app/RootTabBarController.h"

#include "common/import/ImportDialogue.h"

namespace purso {

void RootTabBarController::importRecords(std::string data, std::string fileName) {
    if (!importDelegate) return;
    runImportDialogue(*this, *importDelegate, std::move(data), mainQueue_, importing_, std::move(fileName));
}

bool RootTabBarController::held(const ViewController& screen) const {
    const auto* origin = screen.presentationOrigin();
    // A presentation whose asker has gone answers nobody on an unlocked screen either.
    return !origin || !isHeld || isHeld(*origin);
}

void RootTabBarController::holdQuestions() {
    holding_ = true;
    // The first presentation over the window made for a locked screen leaves with everything
    // over it, whoever asked for those.
    ViewController* presenter = this;
    while (auto* screen = presenter->presentedViewController()) {
        if (held(*screen)) {
            auto keepAlive = shared_from_this();
            auto taken = presenter->takePresented();
            markHeld(*taken);
            held_.insert(held_.begin(), std::move(taken));
            return;
        }
        presenter = screen;
    }
}

void RootTabBarController::releaseQuestions() {
    if (!holding_) return;
    holding_ = false;
    auto keepAlive = shared_from_this();
    for (auto& screen : std::exchange(held_, {})) restorePresented(std::move(screen));
}

bool RootTabBarController::holdsPresentation(const ViewController& origin,
                                              const std::shared_ptr<ViewController>& screen) {
    if (!holding_ || (isHeld && !isHeld(origin))) return false;
    held_.push_back(screen);
    return true;
}

void RootTabBarController::forgetHeld(ViewController& screen) {
    std::erase_if(held_, [&](const auto& held) { return held.get() == &screen; });
}

}  // namespace purso

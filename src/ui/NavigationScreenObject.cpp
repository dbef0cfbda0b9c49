#include "ui/NavigationScreenObject.h"

#include "kit/LockableNavigationController.h"
#include "ui/ScreenRegistry.h"

namespace purso::ui {

NavigationScreenObject::NavigationScreenObject(std::shared_ptr<NavigationController> stack, ScreenRegistry& registry)
    : ScreenObject(std::move(stack), registry) {}

QList<QObject*> NavigationScreenObject::stack() const {
    QList<QObject*> screens;
    for (const auto& screen : stack_)
        if (screen) screens.push_back(screen.data());
    return screens;
}

void NavigationScreenObject::popViewController() {
    postTo<NavigationController>([](NavigationController& stack) { stack.popViewController(true); });
}

void NavigationScreenObject::screenChanged(const ScreenChange& change) {
    if (change.kind == ScreenChange::Kind::stack) lastChangeAnimated_ = change.animated;
    refresh();
}

bool NavigationScreenObject::readHidesTabBar(ViewController& controller) const {
    return static_cast<NavigationController&>(controller).isTabBarHidden();
}

void NavigationScreenObject::refresh() {
    ScreenObject::refresh();
    auto* navigation = dynamic_cast<NavigationController*>(controller());
    if (!navigation) return;
    QList<QPointer<QObject>> screens;
    // A locked stack's screens are not drawn at all: no item of theirs exists, so nothing of
    // the journal reaches the window or the accessibility bus under the unlock screen.
    const auto* lockable = dynamic_cast<LockableNavigationController*>(navigation);
    const bool withheld = lockable && lockable->isWithholding();
    for (const auto& screen : navigation->viewControllers()) {
        if (withheld) break;
        auto* object = registry_.objectFor(screen.get());
        // Whether a large title shows depends on the stack too.
        object->refresh();
        screens.push_back(object);
    }
    if (screens != stack_) {
        stack_ = std::move(screens);
        emit stackChanged();
        registry_.scheduleSweep();
    }
}

}  // namespace purso::ui

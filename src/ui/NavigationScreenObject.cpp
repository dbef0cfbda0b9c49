#include "ui/NavigationScreenObject.h"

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
    for (const auto& screen : navigation->viewControllers()) {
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

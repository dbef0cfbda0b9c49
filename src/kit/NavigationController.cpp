#include "kit/NavigationController.h"

#include <algorithm>

namespace purso {

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) {
        attach(*root, this);
        stack_.push_back(std::move(root));
    }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> screen, bool animated) {
    if (!screen || screen->parent() || screen->presentingViewController()) return;
    auto screens = stack_;
    screens.push_back(std::move(screen));
    replaceStack(std::move(screens), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    auto screens = stack_;
    screens.pop_back();
    replaceStack(std::move(screens), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController& screen,
                                                                                       bool animated) {
    auto found = std::find_if(stack_.begin(), stack_.end(), [&](const auto& s) { return s.get() == &screen; });
    if (found == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> popped(found + 1, stack_.end());
    std::vector<std::shared_ptr<ViewController>> kept(stack_.begin(), found + 1);
    replaceStack(std::move(kept), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(*stack_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> screens, bool animated) {
    std::erase(screens, nullptr);
    replaceStack(std::move(screens), animated);
}

void NavigationController::setPrefersLargeTitles(bool value) {
    prefersLargeTitles_ = value;
    notify(ScreenChange::Kind::navigationItem);
}

bool NavigationController::isTabBarHidden() const {
    // As on the platform: a screen that hides the bar hides it for everything pushed over it.
    if (stack_.size() < 2 || !showsScreens()) return false;
    return std::any_of(stack_.begin() + 1, stack_.end(),
                       [](const auto& screen) { return screen->hidesBottomBarWhenPushed(); });
}

std::vector<ViewController*> NavigationController::visibleChildren() const {
    if (auto* top = topViewController(); top && showsScreens()) return {top};
    return {};
}

void NavigationController::replaceStack(std::vector<std::shared_ptr<ViewController>> screens, bool animated) {
    auto keepAlive = shared_from_this();
    auto previous = stack_;  // keeps the leaving screens alive through their disappearance
    ViewController* oldTop = topViewController();
    ViewController* newTop = screens.empty() ? nullptr : screens.back().get();

    const bool shown = isVisible() && showsScreens();
    if (oldTop != newTop && oldTop && shown) disappear(*oldTop, animated);
    for (const auto& screen : previous)
        if (std::find(screens.begin(), screens.end(), screen) == screens.end()) attach(*screen, nullptr);
    for (const auto& screen : screens) attach(*screen, this);
    stack_ = std::move(screens);
    if (oldTop != newTop && newTop && shown) appear(*newTop, animated);
    notify(ScreenChange::Kind::stack, animated);
}

}  // namespace purso

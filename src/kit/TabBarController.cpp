#include "kit/TabBarController.h"

#include "kit/NavigationController.h"

namespace purso {

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> screens) {
    auto keepAlive = shared_from_this();
    auto previous = tabs_;
    if (auto* old = selectedViewController(); old && isVisible()) disappear(*old, false);
    for (const auto& screen : previous) attach(*screen, nullptr);
    std::erase(screens, nullptr);
    tabs_ = std::move(screens);
    for (const auto& screen : tabs_) attach(*screen, this);
    selectedIndex_ = 0;
    if (auto* selected = selectedViewController(); selected && isVisible()) appear(*selected, false);
    notify(ScreenChange::Kind::selection);
}

ViewController* TabBarController::selectedViewController() const {
    if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(tabs_.size())) return nullptr;
    return tabs_[static_cast<std::size_t>(selectedIndex_)].get();
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size()) || index == selectedIndex_) return;
    auto keepAlive = shared_from_this();
    // The new tab is the selected one already as the old one leaves.
    auto* old = selectedViewController();
    selectedIndex_ = index;
    if (old && isVisible()) disappear(*old, false);
    if (auto* selected = selectedViewController(); selected && isVisible()) appear(*selected, false);
    notify(ScreenChange::Kind::selection);
}

bool TabBarController::isTabBarHidden() const {
    auto* stack = dynamic_cast<NavigationController*>(selectedViewController());
    return stack && stack->isTabBarHidden();
}

std::vector<ViewController*> TabBarController::visibleChildren() const {
    if (auto* selected = selectedViewController()) return {selected};
    return {};
}

}  // namespace purso

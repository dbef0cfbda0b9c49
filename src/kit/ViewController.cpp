#include "kit/ViewController.h"

#include "kit/NavigationController.h"
#include "kit/TabBarController.h"

namespace purso {

ViewController::~ViewController() {
    if (presented_) presented_->presenting_ = nullptr;
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    notify(ScreenChange::Kind::navigationItem);
}

void ViewController::setPrefersLargeTitle(bool value) {
    prefersLargeTitle_ = value;
    notify(ScreenChange::Kind::navigationItem);
}

void ViewController::setTabBarItem(TabBarItem item) {
    tabBarItem_ = std::move(item);
    notify(ScreenChange::Kind::navigationItem);
}

void ViewController::setRightBarButtonItem(std::optional<BarButtonItem> item) {
    rightBarButtonItem_ = std::move(item);
    notify(ScreenChange::Kind::navigationItem);
}

void ViewController::tapRightBarButton() {
    if (!rightBarButtonItem_ || !rightBarButtonItem_->action || isCoveredByPresentation()) return;
    auto keepAlive = shared_from_this();
    auto action = rightBarButtonItem_->action;
    action();
}

NavigationController* ViewController::navigationController() const {
    for (auto* screen = parent_; screen; screen = screen->parent_)
        if (auto* stack = dynamic_cast<NavigationController*>(screen)) return stack;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (auto* screen = parent_; screen; screen = screen->parent_)
        if (auto* tabs = dynamic_cast<TabBarController*>(screen)) return tabs;
    return nullptr;
}

void ViewController::present(std::shared_ptr<ViewController> screen, bool animated,
                             std::function<void()> completion) {
    if (!screen || screen->presenting_ || screen->parent_) return;
    auto keepAlive = shared_from_this();
    if (screen->modalPresentationStyle_ != ModalPresentationStyle::overCurrentContext) {
        ViewController* root = this;
        for (;;) {
            if (root->parent_) root = root->parent_;
            else if (root->presenting_) root = root->presenting_;
            else break;
        }
        if (root->holdsPresentation(*this, screen)) {
            screen->origin_ = weak_from_this();
            screen->holder_ = root->weak_from_this();
            if (completion) completion();
            return;
        }
    }
    screen->origin_ = weak_from_this();
    ViewController* target = this;
    if (screen->modalPresentationStyle_ != ModalPresentationStyle::overCurrentContext)
        while (target->parent_) target = target->parent_;
    while (target->presented_) target = target->presented_.get();
    target->attachPresented(std::move(screen), animated);
    if (completion) completion();
}

void ViewController::attachPresented(std::shared_ptr<ViewController> screen, bool animated) {
    auto keepAlive = shared_from_this();
    const bool shown = visible_;
    if (screen->modalPresentationStyle_ == ModalPresentationStyle::fullScreen) {
        // The screen under goes first, so its disappearance does not take the new one along.
        if (shown) disappear(animated);
        covered_ = true;
        restoreOnDismiss_ = shown;
    }
    presented_ = screen;
    screen->presenting_ = this;
    screen->holder_.reset();
    if (shown) screen->appear(animated);
    notify(ScreenChange::Kind::presentation, animated);
}

std::shared_ptr<ViewController> ViewController::takePresented() {
    auto keepAlive = shared_from_this();
    return detachPresented(false);
}

void ViewController::restorePresented(std::shared_ptr<ViewController> screen) {
    if (!screen || screen->presenting_ || screen->parent_) return;
    ViewController* target = this;
    while (target->presented_) target = target->presented_.get();
    target->attachPresented(std::move(screen), false);
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
    auto keepAlive = shared_from_this();
    if (presented_) {
        dismissPresented(animated);
    } else if (presenting_) {
        auto presenter = presenting_->shared_from_this();
        presenter->dismissPresented(animated);
    } else if (auto holder = holder_.lock()) {
        holder_.reset();
        holder->forgetHeld(*this);
    }
    if (completion) completion();
}

bool ViewController::isCoveredByPresentation() const {
    const ViewController* below = nullptr;  // the screen we came from: our own branch
    for (const ViewController* screen = this; screen;) {
        if (screen->presented_ && screen->presented_.get() != below) return true;
        below = screen;
        screen = screen->parent_ ? screen->parent_ : screen->presenting_;
    }
    return false;
}

void ViewController::dismissOnlyItself(bool animated) {
    auto keepAlive = shared_from_this();
    auto* presenter = presenting_;
    if (!presenter) return;
    auto above = std::move(presented_);
    if (!above) return presenter->dismissPresented(animated);
    above->presenting_ = nullptr;
    // This screen leaves on its own; nothing it presented goes with it.
    if (covered_) {
        covered_ = false;
        restoreOnDismiss_ = false;
    } else if (visible_) {
        disappear(animated);
    }
    // A full-screen presentation that now sits on the presenter hides it instead.
    if (above->modalPresentationStyle_ == ModalPresentationStyle::fullScreen && !presenter->covered_) {
        const bool shown = presenter->visible_;
        if (shown) presenter->disappear(animated);
        presenter->covered_ = true;
        presenter->restoreOnDismiss_ = shown;
    }
    presenter->presented_ = above;
    above->presenting_ = presenter;
    presenting_ = nullptr;
    presenter->notify(ScreenChange::Kind::presentation, animated);
}

void ViewController::dismissPresented(bool animated) {
    if (presented_ && presented_->presented_) presented_->dismissPresented(false);
    (void)detachPresented(animated);
}

std::shared_ptr<ViewController> ViewController::detachPresented(bool animated) {
    auto screen = presented_;
    if (!screen) return nullptr;
    screen->disappear(animated);
    presented_.reset();
    screen->presenting_ = nullptr;
    if (covered_) {
        covered_ = false;
        if (restoreOnDismiss_) {
            restoreOnDismiss_ = false;
            appear(animated);
        }
    }
    notify(ScreenChange::Kind::presentation, animated);
    return screen;
}

void ViewController::appear(bool animated) {
    if (covered_) {
        restoreOnDismiss_ = true;
        if (presented_) presented_->appear(animated);
        return;
    }
    if (visible_) return;
    auto keepAlive = shared_from_this();
    if (!loaded_) {
        loaded_ = true;
        viewDidLoad();
    }
    viewWillAppear(animated);
    visible_ = true;
    for (auto* child : visibleChildren()) child->appear(animated);
    if (presented_) presented_->appear(animated);
    viewDidAppear(animated);
}

void ViewController::disappear(bool animated) {
    if (covered_) {
        restoreOnDismiss_ = false;
        if (presented_) presented_->disappear(animated);
        return;
    }
    if (!visible_) return;
    auto keepAlive = shared_from_this();
    viewWillDisappear(animated);
    visible_ = false;
    if (presented_) presented_->disappear(animated);
    for (auto* child : visibleChildren()) child->disappear(animated);
    viewDidDisappear(animated);
}

void ViewController::notify(const ScreenChange& change) const {
    if (observer_) observer_(change);
}

void ViewController::notify(ScreenChange::Kind kind, bool animated) const {
    notify(ScreenChange::of(kind, animated));
}

}  // namespace purso

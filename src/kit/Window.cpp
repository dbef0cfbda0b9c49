#include "kit/Window.h"

namespace purso {

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
    auto previous = root_;  // alive until it has left the screen
    if (previous && visible_) previous->disappear(false);
    root_ = std::move(root);
    if (root_ && visible_) root_->appear(false);
    if (observer_) observer_();
}

void Window::makeKeyAndVisible() {
    if (visible_) return;
    visible_ = true;
    if (root_) root_->appear(false);
}

}  // namespace purso

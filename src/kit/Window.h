#pragma once

#include <functional>
#include <memory>

#include "kit/ViewController.h"

namespace purso {

// The application's one window. Its root screen is on screen once the window is shown; the
// front end draws the root and, over it, whatever the root presents (recursively).
class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    ViewController* rootViewController() const { return root_.get(); }
    // The old root leaves the screen and the new one comes on it (when the window is shown).
    void setRootViewController(std::shared_ptr<ViewController> root);

    void makeKeyAndVisible();
    bool isVisible() const { return visible_; }

    // Called after the root screen was replaced.
    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    std::shared_ptr<ViewController> root_;
    bool visible_ = false;
    std::function<void()> observer_;
};

}  // namespace purso

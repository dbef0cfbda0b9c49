#pragma once

#include <memory>
#include <vector>

#include "kit/ViewController.h"

namespace purso {

// A stack of screens with a navigation bar; the top one is on screen. The front end shows the
// top screen's navigation item, a back button while more than one screen is stacked (its tap
// is popViewController), and hides the tab bar while isTabBarHidden.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);

    ScreenKind kind() const override { return ScreenKind::navigation; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }

    void pushViewController(std::shared_ptr<ViewController> screen, bool animated);
    // Nothing when only the root is left. The popped screen is returned, so a caller that is
    // that screen stays alive until it has finished.
    std::shared_ptr<ViewController> popViewController(bool animated);
    // Pops the screens above `screen`; nothing when it is not on the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController& screen, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> screens, bool animated);

    // Large titles are shown for screens that prefer them only when the stack allows them.
    bool prefersLargeTitles() const { return prefersLargeTitles_; }
    void setPrefersLargeTitles(bool value);

    // The tab bar hides while the top screen asks for it (a pushed screen that hides it).
    bool isTabBarHidden() const;

protected:
    std::vector<ViewController*> visibleChildren() const override;
    // Whether the top screen is on screen while the stack is; a stack that withholds its
    // screens (a locked one) answers false, and they neither appear nor show the tab bar away.
    virtual bool showsScreens() const { return true; }

private:
    void replaceStack(std::vector<std::shared_ptr<ViewController>> screens, bool animated);

    std::vector<std::shared_ptr<ViewController>> stack_;
    bool prefersLargeTitles_ = false;
};

}  // namespace purso

#pragma once

#include <memory>
#include <vector>

#include "kit/ViewController.h"

namespace purso {

// A row of tabs, one screen each (usually a navigation stack); the selected one is on screen.
// The front end draws each screen's tabBarItem and calls setSelectedIndex when one is tapped.
class TabBarController : public ViewController {
public:
    ScreenKind kind() const override { return ScreenKind::tabBar; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> screens);

    int selectedIndex() const { return selectedIndex_; }
    ViewController* selectedViewController() const;
    // Indices out of range are ignored.
    void setSelectedIndex(int index);

    // While the selected stack's top screen hides the tab bar.
    bool isTabBarHidden() const;

protected:
    std::vector<ViewController*> visibleChildren() const override;

private:
    std::vector<std::shared_ptr<ViewController>> tabs_;
    int selectedIndex_ = 0;
};

}  // namespace purso

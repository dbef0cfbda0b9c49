#pragma once

#include <memory>
#include <string>

#include "common/NameScreen.h"
#include "common/NameViewController.h"
#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"

namespace purso {

class MainQueue;

// What the category and the subcategory picking flows share around their list screen (a
// GenericCategoryPickingViewController): pushing it with the tab bar hidden, the add button's
// name screen, whose entered name goes back to the list, and letting go of both screens' links
// to the flow when it ends (the front end may still hold them for a moment).
template <class Screen>
class PickingListFlowCoordinator : public BaseCoordinator,
                                   public Screen::DataSource,
                                   public Screen::Delegate,
                                   public NameScreen::Delegate {
public:
    ~PickingListFlowCoordinator() override {
        if (screen_) {
            screen_->dataSource = nullptr;
            screen_->delegate = nullptr;
        }
        if (auto* name = dynamic_cast<NameViewController*>(nameScreen_.get())) name->delegate = nullptr;
    }

    Screen* screen() const { return screen_.get(); }

    void addTapped(Screen& /*requester*/) override {
        auto name = std::make_shared<NameViewController>(NameScreen::Input{});
        name->delegate = this;
        nameScreen_ = name;
        navigationController_->pushViewController(name, true);
    }

    void didEnterName(const std::string& name) override {
        auto keepAlive = shared_from_this();
        if (!screen_) return;
        auto list = screen_;
        navigationController_->popToViewController(*list, true);
        nameScreen_.reset();
        list->createItem(name);
    }

protected:
    PickingListFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                               std::shared_ptr<MainQueue> mainQueue)
        : navigationController_(std::move(navigationController)), mainQueue_(std::move(mainQueue)) {}

    void pushList(std::shared_ptr<Screen> screen) {
        screen_ = std::move(screen);
        screen_->dataSource = this;
        screen_->delegate = this;
        screen_->setHidesBottomBarWhenPushed(true);
        navigationController_->pushViewController(screen_, true);
    }

    std::shared_ptr<NavigationController> navigationController_;
    std::shared_ptr<MainQueue> mainQueue_;

private:
    std::shared_ptr<Screen> screen_;
    std::shared_ptr<ViewController> nameScreen_;
};

}  // namespace purso

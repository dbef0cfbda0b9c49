#pragma once

#include <memory>
#include <string>

#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"

namespace purso {

// Stands for a tab's flow that is not built yet: an empty screen with the tab's title.
class PlaceholderFlowCoordinator final : public BaseCoordinator {
public:
    PlaceholderFlowCoordinator(std::shared_ptr<NavigationController> navigationController, std::string title)
        : navigationController_(std::move(navigationController)), title_(std::move(title)) {}

    void start() override;

private:
    std::shared_ptr<NavigationController> navigationController_;
    std::string title_;
};

}  // namespace purso

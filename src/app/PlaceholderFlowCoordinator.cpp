#include "app/PlaceholderFlowCoordinator.h"

#include "kit/TableViewController.h"

namespace purso {

void PlaceholderFlowCoordinator::start() {
    auto screen = std::make_shared<TableViewController>();
    screen->setTitle(title_);
    navigationController_->setViewControllers({screen}, false);
}

}  // namespace purso

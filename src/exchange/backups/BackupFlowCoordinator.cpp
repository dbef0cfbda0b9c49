/*
 * Wires the backup screen to its data, its actions and the flow's parent, and pushes it on the
 * stack. start makes the screen; once the screen reports that it left, the parent is told, a
 * single time. The screen's links are raw pointers, so the destructor clears them.
 */
#include "exchange/backups/BackupFlowCoordinator.h"

namespace purso {

BackupFlowCoordinator::BackupFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                             BackupFlow::DataSource& dataSource,
                                             BackupFlow::ActionDelegate& actionDelegate,
                                             PresentationServices services,
                                             BackupFlow::Delegate* flowDelegate)
    : navigationController_(std::move(navigationController)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      services_(std::move(services)),
      flowDelegate_(flowDelegate) {}

BackupFlowCoordinator::~BackupFlowCoordinator() {
    // The screen may outlive the flow (a late answer holds it): it must not call into it.
    if (screen_) {
        screen_->dataSource = nullptr;
        screen_->delegate = nullptr;
        screen_->flowDelegate = nullptr;
        screen_->importDelegate = nullptr;
    }
}

void BackupFlowCoordinator::start() {
    screen_ = std::make_shared<BackupViewController>(services_.periodFormatter, services_.mainQueue);
    // Set before the push: the screen's first appearance already reads the settings through
    // dataSource.
    screen_->dataSource = &dataSource_;
    screen_->delegate = &actionDelegate_;
    screen_->flowDelegate = this;
    screen_->importDelegate = &actionDelegate_.importDelegate();
    screen_->setHidesBottomBarWhenPushed(true);
    navigationController_->pushViewController(screen_, true);
}

void BackupFlowCoordinator::backupScreenDidLeave(BackupViewController& /*screen*/) {
    if (finished_) return;
    finished_ = true;
    // The parent drops the flow inside this call, perhaps with the last reference; keepAlive holds
    // it until the function returns.
    auto keepAlive = shared_from_this();
    if (flowDelegate_) flowDelegate_->backupFlowDidFinish(*this);
}

}  // namespace purso

#pragma once

#include <memory>

#include "common/PresentationServices.h"
#include "exchange/backups/BackupFlow.h"
#include "exchange/backups/BackupViewController.h"
#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"

namespace purso {

// Pushes the backup screen (with the tab bar hidden) and ends when the screen leaves the stack.
class BackupFlowCoordinator final : public BaseCoordinator, public BackupScreen::FlowDelegate {
public:
    BackupFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                          BackupFlow::DataSource& dataSource, BackupFlow::ActionDelegate& actionDelegate,
                          PresentationServices services, BackupFlow::Delegate* flowDelegate = nullptr);
    ~BackupFlowCoordinator() override;

    void start() override;

    // The backup screen while the flow runs.
    const std::shared_ptr<BackupViewController>& screen() const { return screen_; }

    void backupScreenDidLeave(BackupViewController& screen) override;

private:
    std::shared_ptr<NavigationController> navigationController_;
    BackupFlow::DataSource& dataSource_;
    BackupFlow::ActionDelegate& actionDelegate_;
    PresentationServices services_;
    BackupFlow::Delegate* flowDelegate_;
    std::shared_ptr<BackupViewController> screen_;
    bool finished_ = false;
};

}  // namespace purso

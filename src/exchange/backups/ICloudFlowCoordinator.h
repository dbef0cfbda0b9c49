#pragma once

#include <memory>

#include "common/PresentationServices.h"
#include "exchange/backups/ICloudFlow.h"
#include "exchange/backups/ICloudViewController.h"
#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"

namespace purso {

// Pushes the backup screen (with the tab bar hidden) and ends when the screen leaves the stack.
class ICloudFlowCoordinator final : public BaseCoordinator, public ICloudScreen::FlowDelegate {
public:
    ICloudFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                          ICloudFlow::DataSource& dataSource, ICloudFlow::ActionDelegate& actionDelegate,
                          PresentationServices services, ICloudFlow::Delegate* flowDelegate = nullptr);
    ~ICloudFlowCoordinator() override;

    void start() override;

    // The backup screen while the flow runs.
    const std::shared_ptr<ICloudViewController>& screen() const { return screen_; }

    void iCloudScreenDidLeave(ICloudViewController& screen) override;

private:
    std::shared_ptr<NavigationController> navigationController_;
    ICloudFlow::DataSource& dataSource_;
    ICloudFlow::ActionDelegate& actionDelegate_;
    PresentationServices services_;
    ICloudFlow::Delegate* flowDelegate_;
    std::shared_ptr<ICloudViewController> screen_;
    bool finished_ = false;
};

}  // namespace purso

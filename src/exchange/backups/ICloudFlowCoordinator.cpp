#include "exchange/backups/ICloudFlowCoordinator.h"

namespace purso {

ICloudFlowCoordinator::ICloudFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                             ICloudFlow::DataSource& dataSource,
                                             ICloudFlow::ActionDelegate& actionDelegate,
                                             PresentationServices services,
                                             ICloudFlow::Delegate* flowDelegate)
    : navigationController_(std::move(navigationController)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      services_(std::move(services)),
      flowDelegate_(flowDelegate) {}

ICloudFlowCoordinator::~ICloudFlowCoordinator() {
    // The screen may outlive the flow (a late answer holds it): it must not call into it.
    if (screen_) {
        screen_->dataSource = nullptr;
        screen_->delegate = nullptr;
        screen_->flowDelegate = nullptr;
        screen_->importDelegate = nullptr;
    }
}

void ICloudFlowCoordinator::start() {
    screen_ = std::make_shared<ICloudViewController>(services_.periodFormatter, services_.mainQueue);
    screen_->dataSource = &dataSource_;
    screen_->delegate = &actionDelegate_;
    screen_->flowDelegate = this;
    screen_->importDelegate = &actionDelegate_.importDelegate();
    screen_->setHidesBottomBarWhenPushed(true);
    navigationController_->pushViewController(screen_, true);
}

void ICloudFlowCoordinator::iCloudScreenDidLeave(ICloudViewController& /*screen*/) {
    if (finished_) return;
    finished_ = true;
    auto keepAlive = shared_from_this();
    if (flowDelegate_) flowDelegate_->iCloudFlowDidFinish(*this);
}

}  // namespace purso

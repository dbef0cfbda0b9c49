#include "exchange/export/ExportFlowCoordinator.h"

#include "common/filters/CategoryPredicateViewController.h"
#include "common/filters/PeriodPredicateFlowCoordinator.h"
#include "exchange/export/ExportViewController.h"

namespace purso {

ExportFlowCoordinator::ExportFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                             ExportFlow::DataSource& dataSource,
                                             ExportFlow::ActionDelegate& actionDelegate,
                                             PresentationServices services)
    : navigationController_(std::move(navigationController)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      services_(std::move(services)) {}

ExportFlowCoordinator::~ExportFlowCoordinator() {
    // Screens the front end still holds must not reach a flow that is gone.
    if (exportScreen_) exportScreen_->delegate = nullptr;
    if (auto screen = std::dynamic_pointer_cast<CategoryPredicateViewController>(categoryScreen_.lock()))
        screen->delegate = nullptr;
}

void ExportFlowCoordinator::start() {
    auto screen = std::make_shared<ExportViewController>(services_.periodFormatter, services_.amountFormatter,
                                                         services_.mainQueue);
    screen->dataSource = &dataSource_;
    screen->delegate = this;
    screen->exportDelegate = &actionDelegate_;
    screen->actionDelegate = &actionDelegate_;
    exportScreen_ = screen;
    navigationController_->pushViewController(screen, true);
}

void ExportFlowCoordinator::periodRowChosen() {
    auto flow = std::make_shared<PeriodPredicateFlowCoordinator>(
        navigationController_, PeriodPredicateFlow::Input{Purpose::export_}, dataSource_, *this, services_);
    addChild(flow);
    flow->start();
}

void ExportFlowCoordinator::didChoosePeriodType(const PeriodType& /*value*/, Purpose /*purpose*/, Coordinator& flow) {
    auto keepAlive = shared_from_this();
    backToExportScreen();
    removeChild(flow);
}

void ExportFlowCoordinator::periodPredicateFlowFinished(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    removeChild(flow);
}

void ExportFlowCoordinator::categoriesRowChosen() {
    auto screen = std::make_shared<CategoryPredicateViewController>(
        CategoryPredicateScreen::Input{CategoryPredicateScreen::Purpose::export_});
    screen->dataSource = &dataSource_;
    screen->delegate = this;
    screen->setHidesBottomBarWhenPushed(true);
    categoryScreen_ = screen;
    navigationController_->pushViewController(std::move(screen), true);
}

void ExportFlowCoordinator::categoryNamesChosen(const std::optional<std::vector<std::string>>& names,
                                                CategoryPredicateScreen::Purpose purpose) {
    actionDelegate_.saveCategoryNames(names, purpose);
}

void ExportFlowCoordinator::categoryPredicateDone() {
    backToExportScreen();
}

void ExportFlowCoordinator::backToExportScreen() {
    if (exportScreen_ && exportScreen_->parent() == navigationController_.get())
        navigationController_->popToViewController(*exportScreen_, true);
}

void ExportFlowCoordinator::exportScreenDidLeave() {
    if (ended_) return;
    ended_ = true;
    auto keepAlive = shared_from_this();
    if (flowDelegate) flowDelegate->exportFlowDidFinish(*this);
}

}  // namespace purso

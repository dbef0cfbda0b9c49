#include "reports/flow/ReportFlowCoordinator.h"

#include "common/filters/CategoryPredicateViewController.h"
#include "common/filters/PeriodPredicateFlowCoordinator.h"
#include "reports/NoneSubcategory.h"
#include "reports/lists/DayRecordListViewController.h"
#include "reports/lists/SubcategoryRecordListViewController.h"
#include "reports/lists/SummaryItemRecordListViewController.h"
#include "reports/screens/AveragesViewController.h"
#include "reports/screens/CategoriesPieChartViewController.h"
#include "reports/screens/ReportByCategoriesViewController.h"
#include "reports/screens/ReportByDaysViewController.h"
#include "reports/screens/ReportByMonthsViewController.h"
#include "reports/screens/ReportBySubcategoriesViewController.h"
#include "reports/screens/ReportViewController.h"
#include "reports/screens/SubcategoriesPieChartViewController.h"

namespace purso {

ReportFlowCoordinator::ReportFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                             ReportFlow::DataSource& dataSource,
                                             ReportFlow::ActionDelegate& actionDelegate, AppRater* appRater,
                                             PresentationServices services)
    : navigationController_(std::move(navigationController)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      appRater_(appRater),
      services_(std::move(services)) {}

void ReportFlowCoordinator::start() {
    auto root = std::make_shared<ReportViewController>(services_.amountFormatter, services_.periodFormatter);
    root->dataSource = &dataSource_;
    root->delegate = this;
    navigationController_->setPrefersLargeTitles(true);
    navigationController_->setViewControllers({root}, false);
}

void ReportFlowCoordinator::periodRowChosen() {
    auto flow = std::make_shared<PeriodPredicateFlowCoordinator>(
        navigationController_, PeriodPredicateFlow::Input{Purpose::report}, dataSource_, *this, services_);
    addChild(flow);
    flow->start();
}

void ReportFlowCoordinator::didChoosePeriodType(const PeriodType& /*value*/, Purpose /*purpose*/, Coordinator& flow) {
    auto keepAlive = shared_from_this();
    navigationController_->popToRootViewController(true);
    removeChild(flow);
}

void ReportFlowCoordinator::periodPredicateFlowFinished(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    removeChild(flow);
}

void ReportFlowCoordinator::categoriesRowChosen() {
    auto screen = std::make_shared<CategoryPredicateViewController>(
        CategoryPredicateScreen::Input{CategoryPredicateScreen::Purpose::report});
    screen->dataSource = &dataSource_;
    screen->delegate = this;
    screen->setHidesBottomBarWhenPushed(true);
    navigationController_->pushViewController(screen, true);
}

void ReportFlowCoordinator::categoryNamesChosen(const std::optional<std::vector<std::string>>& names,
                                                CategoryPredicateScreen::Purpose purpose) {
    actionDelegate_.saveCategoryNames(names, purpose);
}

void ReportFlowCoordinator::categoryPredicateDone() { navigationController_->popViewController(true); }

void ReportFlowCoordinator::summaryItemChosen(SummaryItem summaryItem) {
    showEntries(std::make_shared<SummaryItemRecordListViewController>(SummaryItemRecordListScreen::Input{summaryItem},
                                                                      services_));
}

void ReportFlowCoordinator::reportTypeChosen(ReportType reportType) {
    std::shared_ptr<ViewController> screen;
    switch (reportType) {
        case ReportType::byCategories: {
            auto report = std::make_shared<ReportByCategoriesViewController>(services_.amountFormatter);
            report->dataSource = &dataSource_;
            report->delegate = this;
            screen = report;
            break;
        }
        case ReportType::pieChart: {
            auto report = std::make_shared<CategoriesPieChartViewController>();
            report->dataSource = &dataSource_;
            report->delegate = this;
            screen = report;
            break;
        }
        case ReportType::byPeriods: {
            auto report = std::make_shared<ReportByMonthsViewController>(services_.amountFormatter,
                                                                         services_.periodFormatter);
            report->dataSource = &dataSource_;
            report->delegate = this;
            screen = report;
            break;
        }
        case ReportType::averages: {
            auto report = std::make_shared<AveragesViewController>(services_.amountFormatter, services_.dayCounter);
            report->dataSource = &dataSource_;
            screen = report;
            break;
        }
    }
    if (screen) navigationController_->pushViewController(screen, true);
}

void ReportFlowCoordinator::reportScreenAppeared() {
    if (appRater_) appRater_->requestReviewIfAppropriate();
}

void ReportFlowCoordinator::categoryChosen(ReportByCategoriesViewController& /*screen*/, const Category& category,
                                           SummaryItem summaryItem) {
    auto report = std::make_shared<ReportBySubcategoriesViewController>(
        ReportBySubcategoriesScreen::Input{category, summaryItem}, services_.amountFormatter);
    report->dataSource = &dataSource_;
    report->delegate = this;
    navigationController_->pushViewController(report, true);
}

void ReportFlowCoordinator::categoryChosen(CategoriesPieChartViewController& /*screen*/, const Category& category,
                                           SummaryItem summaryItem) {
    auto report = std::make_shared<SubcategoriesPieChartViewController>(
        SubcategoriesPieChartScreen::Input{category, summaryItem});
    report->dataSource = &dataSource_;
    report->delegate = this;
    navigationController_->pushViewController(report, true);
}

void ReportFlowCoordinator::subcategoryChosen(ReportBySubcategoriesViewController& /*screen*/,
                                              const Subcategory& subcategory, const Category& category,
                                              SummaryItem summaryItem) {
    openSubcategoryEntries(subcategory, category, summaryItem);
}

void ReportFlowCoordinator::subcategoryChosen(SubcategoriesPieChartViewController& /*screen*/,
                                              const Subcategory& subcategory, const Category& category,
                                              SummaryItem summaryItem) {
    openSubcategoryEntries(subcategory, category, summaryItem);
}

void ReportFlowCoordinator::openSubcategoryEntries(const Subcategory& subcategory, const Category& category,
                                                   SummaryItem summaryItem) {
    // The no-subcategory row lists the category's entries that have none.
    std::optional<Subcategory> chosen;
    if (!isNoneSubcategory(subcategory, category)) chosen = subcategory;
    showEntries(std::make_shared<SubcategoryRecordListViewController>(
        SubcategoryRecordListScreen::Input{summaryItem, category, std::move(chosen)}, services_));
}

void ReportFlowCoordinator::monthChosen(const Month& month) {
    auto report = std::make_shared<ReportByDaysViewController>(ReportByDaysScreen::Input{month},
                                                               services_.amountFormatter, services_.periodFormatter);
    report->dataSource = &dataSource_;
    report->delegate = this;
    navigationController_->pushViewController(report, true);
}

void ReportFlowCoordinator::dayChosen(const Day& day) {
    showEntries(std::make_shared<DayRecordListViewController>(DayRecordListScreen::Input{day}, services_));
}

void ReportFlowCoordinator::showEntries(std::shared_ptr<GenericReportPredicateRecordListViewController> list) {
    list->dataSource = &dataSource_;
    list->delegate = this;
    navigationController_->pushViewController(list, true);
}

void ReportFlowCoordinator::recordChosen(const Record& record) {
    if (!recordEditFlowFactory) return;
    auto flow = recordEditFlowFactory(record, navigationController_, *this);
    if (!flow) return;
    addChild(flow);
    flow->start();
}

void ReportFlowCoordinator::didStoreRecord(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    navigationController_->popViewController(true);
    removeChild(flow);
}

void ReportFlowCoordinator::recordFlowDidLeave(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    removeChild(flow);
}

}  // namespace purso

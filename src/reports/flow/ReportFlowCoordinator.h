#pragma once

#include <memory>

#include "common/PresentationServices.h"
#include "common/filters/CategoryPredicateScreen.h"
#include "common/filters/PeriodPredicateFlow.h"
#include "entry/screens/RecordEditFlowFactory.h"
#include "entry/screens/RecordFlowDelegate.h"
#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"
#include "reports/flow/ReportFlow.h"
#include "reports/lists/GenericReportPredicateRecordListScreen.h"
#include "settings/AppRater.h"

namespace purso {
class GenericReportPredicateRecordListViewController;
}

namespace purso {

// The report tab: the root screen, every report pushed from it and from one another, the period
// choice and the category filter, the entry lists behind a figure and the entry flow that edits
// an entry of a list. Every screen reads the report records anew when it comes back, so a
// changed period, filter or entry shows on return.
class ReportFlowCoordinator final : public BaseCoordinator,
                                    public ReportScreen::Delegate,
                                    public ReportByCategoriesScreen::Delegate,
                                    public ReportBySubcategoriesScreen::Delegate,
                                    public ReportByMonthsScreen::Delegate,
                                    public ReportByDaysScreen::Delegate,
                                    public CategoriesPieChartScreen::Delegate,
                                    public SubcategoriesPieChartScreen::Delegate,
                                    public CategoryPredicateScreen::Delegate,
                                    public GenericReportPredicateRecordListScreen::Delegate,
                                    public PeriodPredicateFlow::Delegate,
                                    public RecordFlow::Delegate {
public:
    // `appRater` may be nothing: the report's appearance then asks for no rating.
    ReportFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                          ReportFlow::DataSource& dataSource, ReportFlow::ActionDelegate& actionDelegate,
                          AppRater* appRater, PresentationServices services);

    // The flow that edits an entry chosen in a list; until one is given, choosing opens nothing.
    RecordEditFlowFactory recordEditFlowFactory;

    const std::shared_ptr<NavigationController>& navigationController() const { return navigationController_; }

    void start() override;

    // The root screen
    void periodRowChosen() override;
    void categoriesRowChosen() override;
    void summaryItemChosen(SummaryItem summaryItem) override;
    void reportTypeChosen(ReportType reportType) override;
    void reportScreenAppeared() override;

    // One level down
    void categoryChosen(ReportByCategoriesViewController& screen, const Category& category,
                        SummaryItem summaryItem) override;
    void categoryChosen(CategoriesPieChartViewController& screen, const Category& category,
                        SummaryItem summaryItem) override;
    void subcategoryChosen(ReportBySubcategoriesViewController& screen, const Subcategory& subcategory,
                           const Category& category, SummaryItem summaryItem) override;
    void subcategoryChosen(SubcategoriesPieChartViewController& screen, const Subcategory& subcategory,
                           const Category& category, SummaryItem summaryItem) override;
    void monthChosen(const Month& month) override;
    void dayChosen(const Day& day) override;
    void recordChosen(const Record& record) override;

    // The choices
    void categoryNamesChosen(const std::optional<std::vector<std::string>>& names,
                             CategoryPredicateScreen::Purpose purpose) override;
    void categoryPredicateDone() override;
    void didChoosePeriodType(const PeriodType& value, Purpose purpose, Coordinator& flow) override;
    void periodPredicateFlowFinished(Coordinator& flow) override;

    // The entry flow
    void didStoreRecord(Coordinator& flow) override;
    void recordFlowDidLeave(Coordinator& flow) override;

private:
    void showEntries(std::shared_ptr<GenericReportPredicateRecordListViewController> list);
    void openSubcategoryEntries(const Subcategory& subcategory, const Category& category, SummaryItem summaryItem);

    std::shared_ptr<NavigationController> navigationController_;
    ReportFlow::DataSource& dataSource_;
    ReportFlow::ActionDelegate& actionDelegate_;
    AppRater* appRater_;
    PresentationServices services_;
};

}  // namespace purso

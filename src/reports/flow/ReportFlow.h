#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/filters/CategoryPredicateScreen.h"
#include "app/filters/PeriodPredicateFlow.h"
#include "reports/lists/GenericReportPredicateRecordListScreen.h"
#include "reports/screens/AveragesScreen.h"
#include "reports/screens/CategoriesPieChartScreen.h"
#include "reports/screens/ReportByCategoriesScreen.h"
#include "reports/screens/ReportByDaysScreen.h"
#include "reports/screens/ReportByMonthsScreen.h"
#include "reports/screens/ReportBySubcategoriesScreen.h"
#include "reports/screens/ReportScreen.h"
#include "reports/screens/SubcategoriesPieChartScreen.h"

// The report tab's flow: what it asks of the application and what it has done.
namespace purso::ReportFlow {

// Every question of every screen the flow opens: the report records and their statistics, the
// stored period and category filter, the categories.
class DataSource : public ReportScreen::DataSource,
                   public AveragesScreen::DataSource,
                   public ReportByCategoriesScreen::DataSource,
                   public ReportBySubcategoriesScreen::DataSource,
                   public ReportByMonthsScreen::DataSource,
                   public ReportByDaysScreen::DataSource,
                   public CategoriesPieChartScreen::DataSource,
                   public SubcategoriesPieChartScreen::DataSource,
                   public GenericReportPredicateRecordListScreen::DataSource,
                   public CategoryPredicateScreen::DataSource,
                   public PeriodPredicateFlow::DataSource {};

class ActionDelegate {
public:
    virtual ~ActionDelegate() = default;
    // Stores a category filter; nothing removes it (the filter covers every category).
    virtual void saveCategoryNames(const std::optional<std::vector<std::string>>& names,
                                   CategoryPredicateScreen::Purpose purpose) = 0;
};

}  // namespace purso::ReportFlow

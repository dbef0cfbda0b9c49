#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/filters/CategoryPredicateScreen.h"
#include "common/filters/PeriodPredicateFlow.h"
#include "reports/lists/GenericReportPredicateRecordListScreen.h"
#include "reports/screens/ReportScreensDataSource.h"

// The report tab's flow: what it asks of the application and what it has done.
namespace purso::ReportFlow {

// Every question of every screen the flow opens: the report screens' and entry lists' (the
// report records and their statistics), the stored period and category filter, the categories.
class DataSource : public ReportScreensDataSource,
                   public GenericReportPredicateRecordListScreen::DataSource,
                   public CategoryPredicateScreen::DataSource,
                   public virtual PeriodPredicateFlow::DataSource {};

class ActionDelegate {
public:
    virtual ~ActionDelegate() = default;
    // Stores a category filter; nothing removes it (the filter covers every category).
    virtual void saveCategoryNames(const std::optional<std::vector<std::string>>& names,
                                   CategoryPredicateScreen::Purpose purpose) = 0;
};

}  // namespace purso::ReportFlow

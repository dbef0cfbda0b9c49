#pragma once

#include "model/Category.h"
#include "model/Summary.h"
#include "reports/GenericReportByCategories.h"
#include "reports/RecordRange.h"
#include "reports/screens/ReportRecordsSource.h"

namespace purso {
class CategoriesPieChartViewController;
}

// The pie charts by categories: their questions and events.
namespace purso::CategoriesPieChartScreen {

class DataSource : public virtual ReportRecordsSource {
public:
    virtual Summary makeSummary(RecordRange records) = 0;
    // `summary` is makeSummary of the same entries.
    virtual GenericReportByCategories<Category> makeReportByCategories(RecordRange records,
                                                                       const Summary& summary) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    // A category's slice of the income, expenses or total chart was tapped.
    virtual void categoryChosen(CategoriesPieChartViewController& screen, const Category& category,
                                SummaryItem summaryItem) = 0;
};

}  // namespace purso::CategoriesPieChartScreen

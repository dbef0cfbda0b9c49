#pragma once

#include "model/Category.h"
#include "model/Summary.h"
#include "reports/GenericReportByCategories.h"
#include "reports/RecordRange.h"
#include "reports/screens/ReportRecordsSource.h"

namespace purso {
class ReportByCategoriesViewController;
}

// The report by categories: its questions and events.
namespace purso::ReportByCategoriesScreen {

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
    // A category's row of the income, expenses or total list was chosen.
    virtual void categoryChosen(ReportByCategoriesViewController& screen, const Category& category,
                                SummaryItem summaryItem) = 0;
};

}  // namespace purso::ReportByCategoriesScreen

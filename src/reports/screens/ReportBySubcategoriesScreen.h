#pragma once

#include "model/Category.h"
#include "model/Summary.h"
#include "reports/GenericReportByCategories.h"
#include "reports/RecordRange.h"
#include "reports/screens/ReportRecordsSource.h"

namespace purso {
class ReportBySubcategoriesViewController;
}

// The report by subcategories of one category: what it shows, its questions and events.
namespace purso::ReportBySubcategoriesScreen {

// The category, and the list of the report by categories it was chosen from: income keeps the
// category's positive amounts, expenses its negative ones, total all of them.
struct Input {
    Category category;
    SummaryItem summaryItem = SummaryItem::total;
    friend bool operator==(const Input&, const Input&) = default;
};

class DataSource : public virtual ReportRecordsSource {
public:
    virtual Summary makeSummary(RecordRange records) = 0;
    // `summary` is makeSummary of the same entries; entries without a subcategory are grouped
    // under the category's no-subcategory value.
    virtual GenericReportByCategories<Subcategory> makeReportBySubcategories(RecordRange records,
                                                                             const Summary& summary) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    // A subcategory's row was chosen; `subcategory` may be the no-subcategory value of `category`.
    virtual void subcategoryChosen(ReportBySubcategoriesViewController& screen, const Subcategory& subcategory,
                                   const Category& category, SummaryItem summaryItem) = 0;
};

}  // namespace purso::ReportBySubcategoriesScreen

#pragma once

#include "model/Category.h"
#include "model/Summary.h"
#include "reports/GenericReportByCategories.h"
#include "reports/RecordRange.h"

namespace purso {

class CategoryStatsService {
public:
    virtual ~CategoryStatsService() = default;
    // `summary` is makeSummary of the same entries; its income and expenses are the wholes the
    // fractions are taken of.
    virtual GenericReportByCategories<Category> makeReportByCategories(RecordRange records,
                                                                       const Summary& summary) const = 0;
    // Entries without a subcategory are grouped under their category's no-subcategory value.
    virtual GenericReportByCategories<Subcategory> makeReportBySubcategories(
        RecordRange records, const Summary& summary) const = 0;
};

}  // namespace purso

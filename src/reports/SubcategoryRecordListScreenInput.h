#pragma once

#include <optional>
#include <utility>

#include "model/Category.h"
#include "model/Summary.h"
#include "reports/GenericReportPredicateRecordListInput.h"

namespace purso::SubcategoryRecordListScreen {

// The entries behind a row of a report by subcategories: those of `category` (identifier and
// name) whose subcategory equals `subcategory` (nothing matches only entries without one) and
// that the summary line counts. The report flow passes nothing for the no-subcategory row.
struct Input final : GenericReportPredicateRecordListInput {
    Input(SummaryItem summaryItem, Category category, std::optional<Subcategory> subcategory)
        : summaryItem(summaryItem), category(std::move(category)), subcategory(std::move(subcategory)) {}

    std::vector<std::size_t> filterRecords(RecordRange records) const override;

    SummaryItem summaryItem;
    Category category;
    std::optional<Subcategory> subcategory;
};

}  // namespace purso::SubcategoryRecordListScreen

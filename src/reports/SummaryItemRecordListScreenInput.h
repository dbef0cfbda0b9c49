#pragma once

#include "model/Summary.h"
#include "reports/GenericReportPredicateRecordListInput.h"

namespace purso::SummaryItemRecordListScreen {

// The entries behind a summary line: income keeps positive amounts, expenses negative ones,
// total every entry.
struct Input final : GenericReportPredicateRecordListInput {
    explicit Input(SummaryItem summaryItem) : summaryItem(summaryItem) {}

    std::vector<std::size_t> filterRecords(RecordRange records) const override;

    SummaryItem summaryItem;
};

}  // namespace purso::SummaryItemRecordListScreen

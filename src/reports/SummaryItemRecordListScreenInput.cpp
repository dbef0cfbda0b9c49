#include "reports/SummaryItemRecordListScreenInput.h"

#include "reports/ReportSelection.h"

namespace purso::SummaryItemRecordListScreen {

std::vector<std::size_t> Input::filterRecords(RecordRange records) const {
    return positionsOfRecords(
        records, [&](const Record& record) { return summaryItemIncludes(summaryItem, record.data.amount); });
}

}  // namespace purso::SummaryItemRecordListScreen

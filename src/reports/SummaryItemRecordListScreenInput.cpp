#include "reports/SummaryItemRecordListScreenInput.h"

#include "reports/ReportSelection.h"

namespace purso::SummaryItemRecordListScreen {

std::vector<Record> Input::filterRecords(RecordRange records) const {
    return copyRecords(
        records, [&](const Record& record) { return summaryItemIncludes(summaryItem, record.data.amount); });
}

}  // namespace purso::SummaryItemRecordListScreen

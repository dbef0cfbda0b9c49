#include "reports/DayRecordListScreenInput.h"

namespace purso::DayRecordListScreen {

std::vector<std::size_t> Input::filterRecords(RecordRange records) const {
    return positionsOfRecords(records, [&](const Record& record) { return record.day == day; });
}

}  // namespace purso::DayRecordListScreen

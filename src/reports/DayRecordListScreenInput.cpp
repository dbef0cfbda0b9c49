#include "reports/DayRecordListScreenInput.h"

namespace purso::DayRecordListScreen {

std::vector<Record> Input::filterRecords(RecordRange records) const {
    return copyRecords(records, [&](const Record& record) { return record.day == day; });
}

}  // namespace purso::DayRecordListScreen

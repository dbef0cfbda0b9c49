#include "reports/DayRecordListScreenInput.h"

namespace purso::DayRecordListScreen {

std::vector<std::size_t> Input::filterRecords(RecordRange records) const {
    // The day by identifier and date: its entry count changes whenever one of its entries is
    // added, moved or deleted (an edit from this very list), and the list must still show the
    // entries that remain.
    return positionsOfRecords(records, [&](const Record& record) {
        return record.day->id == day.id && record.day->data == day.data;
    });
}

}  // namespace purso::DayRecordListScreen

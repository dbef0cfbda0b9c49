#include "reports/ReportSelection.h"

#include <algorithm>
#include <array>
#include <span>

#include "reports/RecordGroups.h"

namespace purso {

int averagesDayCount(const std::optional<Interval>& interval, RecordRange records,
                     const DayCounterService& dayCounter) {
    if (interval) return dayCounter.daysCount(interval->start, interval->end);
    if (records.empty()) return dayCounter.daysCount(std::span<const TimeStamp>());
    // Only the earliest and the latest date matter; no list of a million dates is built.
    bool first = true;
    std::array<TimeStamp, 2> span{};
    records.forEach([&](const Record& record) {
        const TimeStamp date = record.data.date;
        if (first) {
            span = {date, date};
            first = false;
        } else {
            span[0] = std::min(span[0], date);
            span[1] = std::max(span[1], date);
        }
    });
    return dayCounter.daysCount(std::span<const TimeStamp>(span));
}

bool summaryItemIncludes(SummaryItem item, double amount) {
    switch (item) {
        case SummaryItem::income: return amount > 0;
        case SummaryItem::expenses: return amount < 0;
        case SummaryItem::total: return true;
    }
    return true;
}

std::vector<const Record*> recordsOfCategory(RecordRange records, const Category& category,
                                             SummaryItem item) {
    std::vector<const Record*> selected;
    records.forEach([&](const Record& record) {
        const Category& c = record.data.category;
        if (detail::sameIdentifier(c.id, category.id) && c.data.name == category.data.name &&
            summaryItemIncludes(item, record.data.amount)) {
            selected.push_back(&record);
        }
    });
    return selected;
}

std::vector<const Record*> recordsOfMonth(RecordRange records, const Month& month) {
    std::vector<const Record*> selected;
    records.forEach([&](const Record& record) {
        if (detail::sameIdentifier(record.month->id, month.id) && record.month->data == month.data &&
            record.month->recordCount == month.recordCount) {
            selected.push_back(&record);
        }
    });
    return selected;
}

}  // namespace purso

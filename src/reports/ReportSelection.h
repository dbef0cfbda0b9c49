#pragma once

#include <optional>
#include <vector>

#include "model/DayCounterService.h"
#include "model/Interval.h"
#include "model/Record.h"
#include "model/Summary.h"
#include "reports/RecordRange.h"

namespace purso {

// The calendar days the averages spread over. With the interval the report records were fetched
// for, its whole span, days without entries included; without one (all entries), the span from
// the oldest to the newest entry, 1 when there are none.
int averagesDayCount(const std::optional<Interval>& interval, RecordRange records,
                     const DayCounterService& dayCounter);

// Whether a summary line counts an amount: income lists positive amounts, expenses lists
// negative ones, the total every one.
bool summaryItemIncludes(SummaryItem item, double amount);

// The entries behind one row of the report by categories, for its report by subcategories:
// those of `category` (identifier and name) that `item` counts, in the records' order. The
// pointers point into `records`.
std::vector<const Record*> recordsOfCategory(RecordRange records, const Category& category, SummaryItem item);

// The entries of one month (identifier, date and record count), for its report by days.
std::vector<const Record*> recordsOfMonth(RecordRange records, const Month& month);

}  // namespace purso

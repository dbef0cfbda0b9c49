#include "model/DayCounterService.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "model/DateFunctions.h"

namespace purso {

int CalendarDayCounterService::daysCount(TimeStamp from, TimeStamp to) const {
    if (from == to) return 1;
    const long long days = std::abs(dayNumber(to) - dayNumber(from)) + 1;
    return static_cast<int>(std::min<long long>(days, std::numeric_limits<int>::max()));
}

int CalendarDayCounterService::daysCount(std::span<const TimeStamp> dates) const {
    if (dates.empty()) return 1;
    const auto [smallest, largest] = std::minmax_element(dates.begin(), dates.end());
    return daysCount(*smallest, *largest);
}

}  // namespace purso

#pragma once

#include <span>

#include "model/Interval.h"

namespace purso {

class DayCounterService {
public:
    virtual ~DayCounterService() = default;
    // Calendar days spanned by two time stamps, both days counted.
    virtual int daysCount(TimeStamp from, TimeStamp to) const = 0;
    // Days spanned by the earliest and latest of the list; 1 for an empty list.
    virtual int daysCount(std::span<const TimeStamp> dates) const = 0;
};

class CalendarDayCounterService final : public DayCounterService {
public:
    int daysCount(TimeStamp from, TimeStamp to) const override;
    int daysCount(std::span<const TimeStamp> dates) const override;
};

}  // namespace purso

#pragma once

#include "model/Interval.h"

namespace purso {

class Clock;

class DateService {
public:
    virtual ~DateService() = default;
    // The current moment as wall-clock time: the instant plus the device's offset at it.
    virtual TimeStamp currentDate() const = 0;
    // The day of `dayOf` at the time of day of `timeOf`, whole seconds.
    virtual TimeStamp combinedDate(TimeStamp dayOf, TimeStamp timeOf) const = 0;
};

class ClockDateService final : public DateService {
public:
    explicit ClockDateService(const Clock& clock) : clock_(clock) {}
    TimeStamp currentDate() const override;
    TimeStamp combinedDate(TimeStamp dayOf, TimeStamp timeOf) const override;

private:
    const Clock& clock_;
};

// The wall-clock form of an instant in the clock's zone.
TimeStamp wallClockTime(TimeStamp instant, const class TimeZone& zone);

}  // namespace purso

#pragma once

#include <optional>

#include <unicode/locid.h>

#include "model/Interval.h"
#include "model/Period.h"
#include "model/TimeZone.h"

namespace purso {

class Clock;
class DateService;

class DateIntervalService {
public:
    virtual ~DateIntervalService() = default;
    // The first and last whole second of `period` as seen at the instant `now` in `zone`,
    // in wall-clock time.
    virtual Interval dateInterval(Period period, TimeStamp now, const TimeZone& zone) const = 0;
};

// Week boundaries follow the calendar rules (first weekday, minimal days in the first week) of
// the locale given; everything else is the Gregorian calendar fixed to GMT.
class CalendarDateIntervalService final : public DateIntervalService {
public:
    explicit CalendarDateIntervalService(const DateService& dateService,
                                               icu::Locale locale = icu::Locale::getDefault())
        : dateService(dateService), locale_(std::move(locale)) {}

    Interval dateInterval(Period period, TimeStamp now, const TimeZone& zone) const override;

    const DateService& dateService;

private:
    icu::Locale locale_;
};

// A period type as a concrete interval at the clock's current moment; nothing for all records.
std::optional<Interval> resolvedInterval(const PeriodType& type, const DateIntervalService& service,
                                         const Clock& clock);

}  // namespace purso

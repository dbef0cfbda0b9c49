#include "model/DateIntervalService.h"

#include <unicode/gregocal.h>

#include <cmath>
#include <memory>

#include "model/Clock.h"
#include "model/DateFunctions.h"
#include "model/DateService.h"

namespace purso {

namespace {

// The locale's Gregorian calendar in GMT, proleptic so that it agrees with the date functions
// for every year.
class WallClockCalendar {
public:
    explicit WallClockCalendar(const icu::Locale& locale) {
        UErrorCode status = U_ZERO_ERROR;
        calendar_ = std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), locale, status);
        if (U_FAILURE(status))
            calendar_ = std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(),
                                                                 icu::Locale::getRoot(), status = U_ZERO_ERROR);
        calendar_->setGregorianChange(-INFINITY, status);
    }

    // 00:00:00 of the first day of the week holding t, from its week-based year and week.
    TimeStamp startOfWeek(TimeStamp t) {
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(toUDate(t), status);
        const int32_t yearForWeek = calendar_->get(UCAL_YEAR_WOY, status);
        const int32_t week = calendar_->get(UCAL_WEEK_OF_YEAR, status);
        const auto firstDay = calendar_->getFirstDayOfWeek(status);
        calendar_->clear();
        calendar_->set(UCAL_YEAR_WOY, yearForWeek);
        calendar_->set(UCAL_WEEK_OF_YEAR, week);
        calendar_->set(UCAL_DAY_OF_WEEK, firstDay);
        const UDate start = calendar_->getTime(status);
        if (U_FAILURE(status)) return fallbackStartOfWeek(t, firstDay);
        return fromUDate(start);
    }

    // Calendar addition that clamps the day instead of wrapping into the next month.
    TimeStamp add(TimeStamp t, UCalendarDateFields field, int amount) {
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(toUDate(t), status);
        calendar_->add(field, amount, status);
        return fromUDate(calendar_->getTime(status));
    }

private:
    static UDate toUDate(TimeStamp t) { return (t + kReferenceDateUnixOffset) * 1000.0; }
    static TimeStamp fromUDate(UDate d) { return d / 1000.0 - kReferenceDateUnixOffset; }

    // 2001-01-01 was a Monday (ICU weekday 2).
    static TimeStamp fallbackStartOfWeek(TimeStamp t, int firstDay) {
        const long long day = dayNumber(t);
        const long long weekday = ((day % 7) + 7 + 1) % 7 + 1;  // 1 = Sunday ... 7 = Saturday
        const long long back = (weekday - firstDay + 7) % 7;
        return static_cast<double>(day - back) * kSecondsPerDay;
    }

    std::unique_ptr<icu::GregorianCalendar> calendar_;
};

TimeStamp startOfMonth(TimeStamp t) {
    const auto d = dayComponents(t);
    return *makeTimeStamp(d.year, d.month, 1);
}

TimeStamp startOfYear(TimeStamp t) { return *makeTimeStamp(dayComponents(t).year, 1, 1); }

}  // namespace

Interval CalendarDateIntervalService::dateInterval(Period period, TimeStamp now,
                                                         const TimeZone& zone) const {
    const TimeStamp n = wallClockTime(now, zone);
    WallClockCalendar calendar(locale_);
    switch (period) {
        case Period::allRecordsUntilNow:
            return {0, n};
        case Period::today:
            return {startOfDay(n), endOfDay(n)};
        case Period::yesterday:
            return {startOfDay(n - kSecondsPerDay), endOfDay(n - kSecondsPerDay)};
        case Period::thisWeek: {
            const TimeStamp start = calendar.startOfWeek(n);
            return {start, calendar.add(start, UCAL_DATE, 7) - 1};
        }
        case Period::lastWeek: {
            const TimeStamp thisWeek = calendar.startOfWeek(n);
            return {calendar.startOfWeek(calendar.add(n, UCAL_DATE, -7)), thisWeek - 1};
        }
        case Period::thisMonth: {
            const TimeStamp start = startOfMonth(n);
            return {start, calendar.add(start, UCAL_MONTH, 1) - 1};
        }
        case Period::lastMonth: {
            const TimeStamp start = startOfMonth(n);
            return {calendar.add(start, UCAL_MONTH, -1), start - 1};
        }
        case Period::thisYear: {
            const TimeStamp start = startOfYear(n);
            return {start, calendar.add(start, UCAL_YEAR, 1) - 1};
        }
        case Period::lastYear: {
            const TimeStamp start = startOfYear(n);
            return {calendar.add(start, UCAL_YEAR, -1), start - 1};
        }
    }
    return {0, n};
}

std::optional<Interval> resolvedInterval(const PeriodType& type, const DateIntervalService& service,
                                         const Clock& clock) {
    if (const Interval* custom = type.asCustom()) return *custom;
    if (const Period* period = type.asPeriod())
        return service.dateInterval(*period, clock.now(), clock.timeZone());
    return std::nullopt;
}

}  // namespace purso

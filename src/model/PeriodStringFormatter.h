#pragma once

#include <string>

#include <unicode/locid.h>

#include "model/Interval.h"
#include "model/Period.h"

namespace purso {

enum class DayStringFormat {
    full,   // with month and year, for lists that mix months
    short_  // weekday and day of month, for lists inside one month
};

// The one place where days, months, intervals and period names become text. Time stamps are
// wall-clock times and are formatted in GMT, never in the device's zone.
class PeriodStringFormatter {
public:
    virtual ~PeriodStringFormatter() = default;
    virtual std::string dayText(TimeStamp date, DayStringFormat format, const icu::Locale& locale) const = 0;
    // Empty when the components name no date.
    virtual std::string dayText(int year, int month, int day, DayStringFormat format,
                                const icu::Locale& locale) const = 0;
    virtual std::string monthText(int year, int month, const icu::Locale& locale) const = 0;
    virtual std::string intervalText(TimeStamp start, TimeStamp end, const icu::Locale& locale) const = 0;
    virtual std::string periodTypeName(const PeriodType& type) const = 0;
};

class IcuPeriodStringFormatter final : public PeriodStringFormatter {
public:
    std::string dayText(TimeStamp date, DayStringFormat format, const icu::Locale& locale) const override;
    std::string dayText(int year, int month, int day, DayStringFormat format,
                        const icu::Locale& locale) const override;
    std::string monthText(int year, int month, const icu::Locale& locale) const override;
    std::string intervalText(TimeStamp start, TimeStamp end, const icu::Locale& locale) const override;
    std::string periodTypeName(const PeriodType& type) const override;
};

// The locale's long date style in GMT, without the trailing abbreviation of the word "year"
// that Russian long dates carry. Shared by every screen that shows a long date.
std::string longDateText(TimeStamp date, const icu::Locale& locale);

}  // namespace purso

#pragma once

#include <array>
#include <optional>
#include <variant>

#include "model/Interval.h"

namespace purso {

// Named relative periods. The raw values are stored in the settings; 9 is deliberately
// unused (the settings use it for a custom interval and 0 for all entries).
enum class Period : int {
    allRecordsUntilNow = 1,
    today = 2,
    yesterday = 3,
    thisWeek = 4,
    thisMonth = 5,
    lastMonth = 6,
    thisYear = 7,
    lastYear = 8,
    lastWeek = 10,
};

inline constexpr std::array<Period, 9> kAllPeriods = {
    Period::allRecordsUntilNow, Period::today,    Period::yesterday,
    Period::thisWeek,           Period::thisMonth, Period::lastMonth,
    Period::thisYear,           Period::lastYear, Period::lastWeek,
};

constexpr int rawValue(Period p) { return static_cast<int>(p); }

constexpr std::optional<Period> periodFromRawValue(int raw) {
    for (Period p : kAllPeriods)
        if (rawValue(p) == raw) return p;
    return std::nullopt;
}

// What a report, an export or a batch change covers.
class PeriodType {
public:
    struct AllRecords {
        friend bool operator==(AllRecords, AllRecords) { return true; }
    };

    static PeriodType period(Period p) { return PeriodType(p); }
    static PeriodType custom(Interval i) { return PeriodType(i); }
    static PeriodType allRecords() { return PeriodType(AllRecords{}); }

    const Period* asPeriod() const { return std::get_if<Period>(&value_); }
    const Interval* asCustom() const { return std::get_if<Interval>(&value_); }
    bool isAllRecords() const { return std::holds_alternative<AllRecords>(value_); }

    friend bool operator==(const PeriodType&, const PeriodType&) = default;

private:
    using Value = std::variant<Period, Interval, AllRecords>;
    explicit PeriodType(Value v) : value_(v) {}
    Value value_;
};

// The two styles of the date input screen.
enum class DateInputType { standardPicker, calendar };

// What the date screen is choosing.
enum class DateType { recordDate, customPeriodStart, customPeriodEnd };

}  // namespace purso

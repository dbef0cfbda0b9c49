#pragma once

#include <vector>

#include "model/Palette.h"
#include "reports/GenericReportByPeriods.h"

namespace purso {

// An amount and its bar's length relative to the report's largest amount, from 0 to 1.
struct ReportByPeriodsValue {
    double value = 0;
    double fraction = 0;

    friend bool operator==(const ReportByPeriodsValue&, const ReportByPeriodsValue&) = default;
};

struct ReportByPeriodsItemTotal {
    using Kind = ReportByPeriodsTotal::Kind;
    using Value = ReportByPeriodsValue;

    Kind kind = Kind::incomeOnly;
    Value income;    // unused (0) for expensesOnly
    Value expenses;  // unused (0) for incomeOnly

    static ReportByPeriodsItemTotal incomeOnly(Value income) { return {Kind::incomeOnly, income, {}}; }
    static ReportByPeriodsItemTotal expensesOnly(Value expenses) {
        return {Kind::expensesOnly, {}, expenses};
    }
    static ReportByPeriodsItemTotal both(Value income, Value expenses) {
        return {Kind::both, income, expenses};
    }

    friend bool operator==(const ReportByPeriodsItemTotal&, const ReportByPeriodsItemTotal&) = default;
};

// One row of the report by months or by days.
template <class P>
struct ReportByPeriodsItem {
    using Total = ReportByPeriodsItemTotal;

    P period;
    Total total;

    friend bool operator==(const ReportByPeriodsItem&, const ReportByPeriodsItem&) = default;
};

// The texts and bars of a row. Bars are placed in fractions of the row's bar track.
struct ReportByPeriodsRow {
    struct Amount {
        double value = 0;
        DynamicColor color;
        friend bool operator==(const Amount&, const Amount&) = default;
    };
    struct Bar {
        double start = 0;
        double length = 0;
        DynamicColor color;
        friend bool operator==(const Bar&, const Bar&) = default;
    };

    std::vector<Amount> amounts;  // income, expenses, then the net total, as the row has them
    std::vector<Bar> bars;        // income, expenses, then the difference bar, as the row has them
};

// A bar's length relative to the report's scale. A scale of 0 (every amount 0) gives empty
// bars rather than 0 / 0.
double reportByPeriodsFraction(double value, double max);

ReportByPeriodsItemTotal reportByPeriodsItemTotal(const ReportByPeriodsTotal& total, double max);

// One item per period of the report, in the report's order.
template <class P>
std::vector<ReportByPeriodsItem<P>> makeReportByPeriodsItems(const GenericReportByPeriods<P>& report) {
    std::vector<ReportByPeriodsItem<P>> items;
    items.reserve(report.periods.size());
    for (const auto& period : report.periods) {
        items.push_back({period.period, reportByPeriodsItemTotal(period.total, report.max)});
    }
    return items;
}

// The texts and bars of a row. For income and expenses together, the difference bar starts the
// track with the length |income fraction - expenses fraction|, green (and the net total's text
// green) only when income's bar is the longer; the longer bar starts the track too and the
// shorter one starts where the difference ends, so both end together.
ReportByPeriodsRow reportByPeriodsRow(const ReportByPeriodsItemTotal& total);

}  // namespace purso

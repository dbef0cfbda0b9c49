#pragma once

#include <vector>

#include "model/Day.h"

namespace purso {

// What came in and went out in one period. An unused side is 0.
struct ReportByPeriodsTotal {
    enum class Kind { incomeOnly, expensesOnly, both };

    Kind kind = Kind::incomeOnly;
    double income = 0;
    double expenses = 0;

    static ReportByPeriodsTotal incomeOnly(double income) { return {Kind::incomeOnly, income, 0}; }
    static ReportByPeriodsTotal expensesOnly(double expenses) { return {Kind::expensesOnly, 0, expenses}; }
    static ReportByPeriodsTotal both(double income, double expenses) {
        return {Kind::both, income, expenses};
    }

    friend bool operator==(const ReportByPeriodsTotal&, const ReportByPeriodsTotal&) = default;
};

// Income and expenses per calendar month (P = Month) or day (P = Day) with the report's scale.
template <class P>
struct GenericReportByPeriods {
    using Total = ReportByPeriodsTotal;

    struct PeriodTotal {
        P period;
        Total total;
        friend bool operator==(const PeriodTotal&, const PeriodTotal&) = default;
    };

    double max = 0;                    // the largest income or expense magnitude of one period
    std::vector<PeriodTotal> periods;  // one per period with entries, newest first

    friend bool operator==(const GenericReportByPeriods&, const GenericReportByPeriods&) = default;
};

}  // namespace purso

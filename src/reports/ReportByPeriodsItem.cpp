#include "reports/ReportByPeriodsItem.h"

#include <cmath>

#include "reports/ExactSum.h"

namespace purso {

double reportByPeriodsFraction(double value, double max) {
    return max > 0 ? std::fabs(value) / max : 0.0;
}

ReportByPeriodsItemTotal reportByPeriodsItemTotal(const ReportByPeriodsTotal& total, double max) {
    using Kind = ReportByPeriodsTotal::Kind;
    const ReportByPeriodsValue income{total.income, reportByPeriodsFraction(total.income, max)};
    const ReportByPeriodsValue expenses{total.expenses, reportByPeriodsFraction(total.expenses, max)};
    switch (total.kind) {
        case Kind::incomeOnly: return ReportByPeriodsItemTotal::incomeOnly(income);
        case Kind::expensesOnly: return ReportByPeriodsItemTotal::expensesOnly(expenses);
        case Kind::both: return ReportByPeriodsItemTotal::both(income, expenses);
    }
    return ReportByPeriodsItemTotal::incomeOnly(income);
}

ReportByPeriodsRow reportByPeriodsRow(const ReportByPeriodsItemTotal& total) {
    using Kind = ReportByPeriodsTotal::Kind;
    ReportByPeriodsRow row;
    switch (total.kind) {
        case Kind::incomeOnly:
            row.amounts = {{total.income.value, palette::amountGreen}};
            row.bars = {{0, total.income.fraction, palette::barGreen}};
            break;
        case Kind::expensesOnly:
            row.amounts = {{total.expenses.value, palette::amountRed}};
            row.bars = {{0, total.expenses.fraction, palette::barRed}};
            break;
        case Kind::both: {
            const double incomeFraction = total.income.fraction;
            const double expensesFraction = total.expenses.fraction;
            const bool incomeLonger = incomeFraction > expensesFraction;
            const double difference = std::fabs(incomeFraction - expensesFraction);
            // Summed in cents, so a balanced period nets exactly 0.
            ExactSum net;
            net.add(total.income.value);
            net.add(total.expenses.value);
            row.amounts = {{total.income.value, palette::amountGreen},
                           {total.expenses.value, palette::amountRed},
                           {net.value(), incomeLonger ? palette::amountGreen : palette::amountRed}};
            row.bars = {{incomeLonger ? 0 : difference, incomeFraction, palette::barGreen},
                        {incomeLonger ? difference : 0, expensesFraction, palette::barRed},
                        {0, difference, incomeLonger ? palette::barGreen : palette::barRed}};
            break;
        }
    }
    return row;
}

}  // namespace purso

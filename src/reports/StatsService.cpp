#include "reports/StatsService.h"

#include <algorithm>
#include <cmath>

#include "reports/RecordGroups.h"

namespace purso {

namespace {

using detail::RecordGroup;

template <class T>
GenericReportByCategories<T> makeCategoryReport(const std::vector<RecordGroup<T>>& groups,
                                                const Summary& summary) {
    GenericReportByCategories<T> report;
    const double income = summary.income;
    const double expenses = summary.expenses;

    if (income != 0) {
        for (const auto& group : groups) {
            const double value = group.sums.income();
            if (value != 0) report.income.push_back({group.value, {value, value / income}});
        }
    }
    if (expenses != 0) {
        for (const auto& group : groups) {
            const double value = group.sums.expenses();
            if (value != 0) report.expenses.push_back({group.value, {value, value / expenses}});
        }
    }
    if (income != 0 && expenses != 0) {
        ExactSum positive;
        ExactSum negative;
        std::vector<double> totals;
        totals.reserve(groups.size());
        for (const auto& group : groups) {
            const double total = group.sums.total();
            totals.push_back(total);
            if (total > 0) positive.add(total);
            if (total < 0) negative.add(total);
        }
        const double p = positive.value();
        const double n = negative.value();
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const double t = totals[i];
            // A zero total has the fraction +0: 0 / n would be -0, which prints as "-0.0%".
            const double fraction = t > 0 ? t / p : (t < 0 ? t / n : 0.0);
            report.total.push_back({groups[i].value, {t, fraction}});
        }
    }

    // Stable, so equal shares keep the order of their first entries.
    const auto byMagnitude = [](const auto& a, const auto& b) {
        return std::fabs(a.share.value) > std::fabs(b.share.value);
    };
    std::stable_sort(report.income.begin(), report.income.end(), byMagnitude);
    std::stable_sort(report.expenses.begin(), report.expenses.end(), byMagnitude);
    std::stable_sort(report.total.begin(), report.total.end(),
                     [](const auto& a, const auto& b) { return a.share.value > b.share.value; });
    return report;
}

template <class P>
GenericReportByPeriods<P> makePeriodReport(const std::vector<RecordGroup<P>>& groups) {
    using Total = ReportByPeriodsTotal;
    GenericReportByPeriods<P> report;
    report.periods.reserve(groups.size());
    for (const auto& group : groups) {
        const double income = group.sums.income();
        const double expenses = group.sums.expenses();
        report.max = std::max(report.max, income);
        report.max = std::max(report.max, std::fabs(expenses));
        const Total total = income != 0 && expenses != 0 ? Total::both(income, expenses)
                            : income != 0                ? Total::incomeOnly(income)
                                                         : Total::expensesOnly(expenses);
        report.periods.push_back({group.value, total});
    }
    std::stable_sort(report.periods.begin(), report.periods.end(),
                     [](const auto& a, const auto& b) { return a.period.data > b.period.data; });
    return report;
}

}  // namespace

Summary StatsService::makeSummary(RecordRange records) const {
    SummaryAccumulator sums;
    records.forEach([&](const Record& record) { sums.add(record.data.amount); });
    return sums.summary();
}

Averages StatsService::makeAverages(RecordRange records, int dayCount) const {
    const Summary summary = makeSummary(records);
    // A report covers at least one day; a smaller count would divide by zero or flip signs.
    const double r = 1.0 / std::max(dayCount, 1);
    Averages averages;
    averages.daily = {summary.income * r, summary.expenses * r, summary.total * r};
    return averages;
}

GenericReportByCategories<Category> StatsService::makeReportByCategories(
    RecordRange records, const Summary& summary) const {
    return makeCategoryReport(detail::groupRecords<detail::CategoryKey>(records), summary);
}

GenericReportByCategories<Subcategory> StatsService::makeReportBySubcategories(
    RecordRange records, const Summary& summary) const {
    return makeCategoryReport(detail::groupRecords<detail::SubcategoryKey>(records), summary);
}

GenericReportByPeriods<Month> StatsService::makeReportByMonths(RecordRange records) const {
    return makePeriodReport(detail::groupRecords<detail::MonthKey>(records));
}

GenericReportByPeriods<Day> StatsService::makeReportByDays(RecordRange records) const {
    return makePeriodReport(detail::groupRecords<detail::DayKey>(records));
}

}  // namespace purso

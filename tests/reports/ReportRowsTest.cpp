#include <gtest/gtest.h>

#include <cmath>

#include "JournalFixture.h"
#include "reports/ReportByCategoriesItem.h"
#include "reports/ReportByPeriodsItem.h"
#include "reports/StatsService.h"
#include "reports/SummaryItemTitle.h"
#include "text/LocalizedText.h"

namespace purso {
namespace {

using testing::JournalFixture;

TEST(ReportByCategoriesRows, PercentagesHaveOneFractionDigitAndNeverAMinusZero) {
    struct Case {
        double fraction;
        const char* text;
    };
    const Case cases[] = {
        {0.12345, "12.3"}, {1, "100.0"},  {0.45, "45.0"}, {0.125, "12.5"},   {0.99996, "100.0"},
        {0, "0.0"},        {-0.0, "0.0"}, {1e-12, "0.0"}, {1.0 / 3, "33.3"},
    };
    for (const Case& c : cases) EXPECT_EQ(percentageText(c.fraction), c.text) << c.fraction;
}

TEST(ReportByCategoriesRows, SectionsFollowTheNonEmptyListsWithLabelsAndColours) {
    setCurrentLanguage("en");
    JournalFixture journal;
    journal.add(-30, "Food", 2024, 3, 1)
        .add(-10, "Food", 2024, 3, 2)
        .add(1000, "Salary", 2024, 3, 3)
        .add(-60, "Rent", 2024, 3, 4);
    const auto records = journal.records();
    StatsService stats;
    const auto sections =
        makeReportByCategoriesSections(stats.makeReportByCategories(records, stats.makeSummary(records)));

    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].summaryItem, SummaryItem::income);
    EXPECT_EQ(sections[1].summaryItem, SummaryItem::expenses);
    EXPECT_EQ(sections[2].summaryItem, SummaryItem::total);
    EXPECT_EQ(summaryItemTitle(sections[1].summaryItem), "Expenses");

    const auto& food = sections[2].items[1];
    EXPECT_EQ(food.summaryItem, SummaryItem::total);
    const ReportByCategoriesRow row = reportByCategoriesRow(food);
    EXPECT_EQ(row.label, "Food - 40.0%");
    EXPECT_EQ(row.amountColor, palette::amountRed);
    EXPECT_EQ(row.barColor, palette::barRed);
    EXPECT_EQ(row.barFraction, 0.4);

    const ReportByCategoriesRow salary = reportByCategoriesRow(sections[0].items[0]);
    EXPECT_EQ(salary.label, "Salary - 100.0%");
    EXPECT_EQ(salary.amountColor, palette::amountGreen);
    EXPECT_EQ(salary.barColor, palette::barGreen);

    // A zero total is not positive: red.
    EXPECT_EQ(reportByCategoriesRow("Cash", 0, 0).amountColor, palette::amountRed);
    EXPECT_TRUE(makeReportByCategoriesSections(GenericReportByCategories<Category>{}).empty());
}

TEST(ReportByPeriodsRows, WorkedExampleRowsAndBars) {
    JournalFixture journal;
    journal.add(1000, "Salary", 2024, 3, 5)
        .add(-400, "Rent", 2024, 3, 6)
        .add(-300, "Rent", 2024, 4, 6)
        .add(200, "Salary", 2024, 5, 5);
    StatsService stats;
    const auto items = makeReportByPeriodsItems(stats.makeReportByMonths(journal.records()));
    using Total = ReportByPeriodsItemTotal;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].total, Total::incomeOnly({200, 0.2}));
    EXPECT_EQ(items[1].total, Total::expensesOnly({-300, 0.3}));
    EXPECT_EQ(items[2].total, Total::both({1000, 1.0}, {-400, 0.4}));

    using Amount = ReportByPeriodsRow::Amount;
    using Bar = ReportByPeriodsRow::Bar;
    const ReportByPeriodsRow may = reportByPeriodsRow(items[0].total);
    EXPECT_EQ(may.amounts, (std::vector<Amount>{{200, palette::amountGreen}}));
    EXPECT_EQ(may.bars, (std::vector<Bar>{{0, 0.2, palette::barGreen}}));
    const ReportByPeriodsRow april = reportByPeriodsRow(items[1].total);
    EXPECT_EQ(april.bars, (std::vector<Bar>{{0, 0.3, palette::barRed}}));

    // The longer income bar and the 0.6 difference start the track; the expenses bar ends with
    // the income bar.
    const ReportByPeriodsRow march = reportByPeriodsRow(items[2].total);
    EXPECT_EQ(march.amounts,
              (std::vector<Amount>{
                  {1000, palette::amountGreen}, {-400, palette::amountRed}, {600, palette::amountGreen}}));
    ASSERT_EQ(march.bars.size(), 3u);
    EXPECT_EQ(march.bars[0], (Bar{0, 1.0, palette::barGreen}));
    EXPECT_DOUBLE_EQ(march.bars[1].start, 0.6);
    EXPECT_EQ(march.bars[1].length, 0.4);
    EXPECT_EQ(march.bars[2].start, 0);
    EXPECT_DOUBLE_EQ(march.bars[2].length, 0.6);
    EXPECT_EQ(march.bars[2].color, palette::barGreen);
}

TEST(ReportByPeriodsRows, BalancedPeriodIsRedAndZeroScaleDrawsEmptyBars) {
    const ReportByPeriodsRow balanced =
        reportByPeriodsRow(reportByPeriodsItemTotal(ReportByPeriodsTotal::both(0.3, -0.3), 0.3));
    ASSERT_EQ(balanced.amounts.size(), 3u);
    EXPECT_EQ(balanced.amounts[2].value, 0.0);
    EXPECT_FALSE(std::signbit(balanced.amounts[2].value));
    EXPECT_EQ(balanced.amounts[2].color, palette::amountRed);
    EXPECT_EQ(balanced.bars[2], (ReportByPeriodsRow::Bar{0, 0, palette::barRed}));

    // Every entry 0: the scale is 0 and the bars are empty instead of 0 / 0.
    const auto zero = reportByPeriodsItemTotal(ReportByPeriodsTotal::expensesOnly(0), 0);
    EXPECT_EQ(zero, ReportByPeriodsItemTotal::expensesOnly({0, 0}));
    EXPECT_EQ(reportByPeriodsRow(zero).bars[0].length, 0);

    // The net total is summed in cents: 0.1 + -0.3 is -0.19999999999999998 in doubles.
    const auto net = reportByPeriodsRow(reportByPeriodsItemTotal(ReportByPeriodsTotal::both(0.1, -0.3), 1));
    EXPECT_EQ(net.amounts[2].value, -0.2);
}

}  // namespace
}  // namespace purso

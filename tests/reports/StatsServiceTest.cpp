#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "JournalFixture.h"
#include "model/DayCounterService.h"
#include "reports/AveragesItem.h"
#include "reports/ReportSelection.h"
#include "reports/StatsService.h"
#include "text/LocalizedText.h"

namespace purso {
namespace {

using testing::JournalFixture;
using Share = ReportShare;

class StatsTest : public ::testing::Test {
protected:
    void SetUp() override { setCurrentLanguage("en"); }

    StatsService stats;
    CalendarDayCounterService dayCounter;
};

// ---- summary and averages

TEST_F(StatsTest, SummarySplitsBySignAndZeroAmountsChangeNothing) {
    JournalFixture journal;
    journal.add(100, "Salary", 2024, 3, 1).add(-40, "Food", 2024, 3, 1);
    const auto records = journal.records();
    EXPECT_EQ(stats.makeSummary(records), (Summary{100, -40, 60}));

    journal.add(0, "Food", 2024, 3, 2);
    EXPECT_EQ(stats.makeSummary(journal.records()), (Summary{100, -40, 60}));
    EXPECT_EQ(stats.makeSummary(std::vector<Record>{}), (Summary{0, 0, 0}));
}

TEST_F(StatsTest, SumsAreExactToTheCentAndABalancedTotalIsPlusZero) {
    // 0.1 added ten times is 0.9999999999999999 in doubles; minus 1 that leaves -1.1e-16, which
    // a screen would print as "-0.00" in red.
    JournalFixture journal;
    for (int i = 0; i < 10; ++i) journal.add(0.1, "Interest", 2024, 3, 1);
    journal.add(-1, "Bank fees", 2024, 3, 1);
    const Summary small = stats.makeSummary(journal.records());
    EXPECT_EQ(small.income, 1.0);
    EXPECT_EQ(small.total, 0.0);
    EXPECT_FALSE(std::signbit(small.total));

    // A million cents: a running double sum drifts by about 1e-7 here.
    JournalFixture one;
    one.add(0.01, "Interest", 2024, 3, 1).add(-10000, "Rent", 2024, 3, 1);
    const auto pair = one.records();
    const Record& cent = pair[0].data.amount > 0 ? pair[0] : pair[1];
    const Record& rent = pair[0].data.amount > 0 ? pair[1] : pair[0];
    std::vector<const Record*> many(1'000'000, &cent);
    many.push_back(&rent);
    const Summary large = stats.makeSummary(many);
    EXPECT_EQ(large, (Summary{10000, -10000, 0}));
    EXPECT_FALSE(std::signbit(large.total));
}

TEST_F(StatsTest, AmountsBeyondCentsOrNonFiniteStillSum) {
    JournalFixture journal;
    journal.add(1e20, "Salary", 2024, 3, 1).add(0.5, "Salary", 2024, 3, 1);
    EXPECT_EQ(stats.makeSummary(journal.records()).income, 1e20 + 0.5);

    journal.add(-std::numeric_limits<double>::infinity(), "Food", 2024, 3, 1);
    EXPECT_EQ(stats.makeSummary(journal.records()).expenses, -std::numeric_limits<double>::infinity());
}

TEST_F(StatsTest, AveragesOverOneDayAndOverAWeek) {
    JournalFixture journal;
    journal.add(100, "Salary", 2024, 3, 6).add(-40, "Food", 2024, 3, 6);
    const auto records = journal.records();
    const TimeStamp dayStart = *makeTimeStamp(2024, 3, 6);

    const int oneDay = averagesDayCount(Interval{dayStart, endOfDay(dayStart)}, records, dayCounter);
    ASSERT_EQ(oneDay, 1);
    const Averages daily = stats.makeAverages(records, oneDay);
    EXPECT_EQ(daily.daily, (Summary{100, -40, 60}));
    struct Row {
        AveragesItem item;
        double value;
    };
    const Row rows[] = {
        {AveragesItem::weekly(SummaryItem::income), 700},
        {AveragesItem::weekly(SummaryItem::expenses), -280},
        {AveragesItem::weekly(SummaryItem::total), 420},
        {AveragesItem::monthly(SummaryItem::income), 3000},
        {AveragesItem::monthly(SummaryItem::expenses), -1200},
        {AveragesItem::monthly(SummaryItem::total), 1800},
        {AveragesItem::annually(SummaryItem::income), 36500},
        {AveragesItem::annually(SummaryItem::expenses), -14600},
        {AveragesItem::annually(SummaryItem::total), 21900},
    };
    for (const Row& row : rows) EXPECT_DOUBLE_EQ(averagesItemValue(daily, row.item), row.value);

    const TimeStamp weekStart = *makeTimeStamp(2024, 3, 4);
    const int week =
        averagesDayCount(Interval{weekStart, endOfDay(weekStart + 6 * kSecondsPerDay)}, records, dayCounter);
    ASSERT_EQ(week, 7);
    const Averages weekly = stats.makeAverages(records, week);
    // The daily total is the summed total times 1/7, not the sum of the two daily figures.
    EXPECT_EQ(weekly.daily.total, 60 * (1.0 / 7));
    EXPECT_DOUBLE_EQ(averagesItemValue(weekly, AveragesItem::weekly(SummaryItem::total)), 60);
}

TEST_F(StatsTest, AllRecordsAveragesSpanTheEntriesThemselves) {
    JournalFixture journal;
    journal.add(-5, "Food", 2024, 3, 10).add(-5, "Food", 2024, 3, 1);
    EXPECT_EQ(averagesDayCount(std::nullopt, journal.records(), dayCounter), 10);

    const std::vector<Record> none;
    const int count = averagesDayCount(std::nullopt, none, dayCounter);
    EXPECT_EQ(count, 1);
    const Averages empty = stats.makeAverages(none, count);
    EXPECT_EQ(empty.daily, (Summary{0, 0, 0}));
    // 0 is not greater than 0: total rows are red.
    EXPECT_EQ(averagesItemColor(empty, AveragesItem::annually(SummaryItem::total)), palette::amountRed);
    EXPECT_EQ(averagesItemColor(empty, AveragesItem::daily(SummaryItem::income)), palette::amountGreen);

    // A day count below 1 is a caller's slip; it must not give infinities.
    EXPECT_EQ(stats.makeAverages(journal.records(), 0).daily.expenses, -10);
}

// ---- report by categories

TEST_F(StatsTest, ReportByCategoriesWorkedExample) {
    JournalFixture journal;
    journal.add(-30, "Food", 2024, 3, 1)
        .add(-10, "Food", 2024, 3, 2)
        .add(1000, "Salary", 2024, 3, 3)
        .add(-60, "Rent", 2024, 3, 4);
    const auto records = journal.records();
    const auto report = stats.makeReportByCategories(records, stats.makeSummary(records));
    const Category food = journal.category("Food"), salary = journal.category("Salary"),
                   rent = journal.category("Rent");

    using CategoryShare = GenericReportByCategories<Category>::CategoryShare;
    EXPECT_EQ(report.income, (std::vector<CategoryShare>{{salary, Share{1000, 1.0}}}));
    EXPECT_EQ(report.expenses,
              (std::vector<CategoryShare>{{rent, Share{-60, 0.6}}, {food, Share{-40, 0.4}}}));
    EXPECT_EQ(report.total,
              (std::vector<CategoryShare>{
                  {salary, Share{1000, 1.0}}, {food, Share{-40, 0.4}}, {rent, Share{-60, 0.6}}}));
}

TEST_F(StatsTest, ReportByCategoriesListsOnlyWhatThePeriodHas) {
    JournalFixture expensesOnly;
    expensesOnly.add(-30, "Food", 2024, 3, 1).add(0, "Gifts", 2024, 3, 1);
    auto records = expensesOnly.records();
    auto report = stats.makeReportByCategories(records, stats.makeSummary(records));
    EXPECT_TRUE(report.income.empty());
    EXPECT_TRUE(report.total.empty());
    ASSERT_EQ(report.expenses.size(), 1u);  // the zero-amount category is in no list
    EXPECT_EQ(report.expenses[0].category.data.name, "Food");

    // +50 and -50 in one category: in both lists, and a zero total that keeps a +0 fraction.
    JournalFixture balanced;
    balanced.add(50, "Cash", 2024, 3, 1)
        .add(-50, "Cash", 2024, 3, 2)
        .add(-20, "Food", 2024, 3, 2)
        .add(0, "Gifts", 2024, 3, 2);
    records = balanced.records();
    report = stats.makeReportByCategories(records, stats.makeSummary(records));
    EXPECT_EQ(report.income.size(), 1u);
    EXPECT_EQ(report.expenses.size(), 2u);
    ASSERT_EQ(report.total.size(), 3u);
    for (const auto& share : report.total) {
        if (share.category.data.name == "Food") continue;
        EXPECT_EQ(share.share.value, 0.0) << share.category.data.name;
        EXPECT_EQ(share.share.fraction, 0.0) << share.category.data.name;
        EXPECT_FALSE(std::signbit(share.share.fraction)) << share.category.data.name;
    }
}

TEST_F(StatsTest, CategoryTotalsThatCancelInCentsAreZero) {
    // In doubles 0.1 + 0.2 - 0.3 is 5.6e-17: the category would count as a tiny positive total.
    JournalFixture journal;
    journal.add(0.1, "Cash", 2024, 3, 1)
        .add(0.2, "Cash", 2024, 3, 1)
        .add(-0.3, "Cash", 2024, 3, 1)
        .add(-5, "Food", 2024, 3, 1);
    const auto records = journal.records();
    const auto report = stats.makeReportByCategories(records, stats.makeSummary(records));
    ASSERT_EQ(report.total.size(), 2u);
    EXPECT_EQ(report.total[0].category.data.name, "Cash");
    EXPECT_EQ(report.total[0].share, (Share{0, 0}));
    EXPECT_FALSE(std::signbit(report.total[0].share.fraction));
}

TEST_F(StatsTest, CategoriesGroupByValueWhateverFormTheirIdentifiersCameIn) {
    JournalFixture journal;
    journal.add(-10, "Food", 2024, 3, 1).add(-20, "Food", 2024, 3, 2).add(-40, "Food", 2024, 3, 3);
    auto records = journal.records();
    const Category food = journal.category("Food");
    // The same category made from its text joins the store-made one...
    records[0].data.category = Category{Identifier<Category>(food.id.rawValue()), food.data};
    // ...while the same identifier under another name is another value.
    records[1].data.category = Category{food.id, {"Groceries"}};

    const auto report = stats.makeReportByCategories(records, stats.makeSummary(records));
    ASSERT_EQ(report.expenses.size(), 2u);
    EXPECT_EQ(report.expenses[0].category, food);
    EXPECT_EQ(report.expenses[0].share.value, -50);
    EXPECT_EQ(report.expenses[1].category.data.name, "Groceries");
    EXPECT_EQ(report.expenses[1].share.value, -20);
}

TEST_F(StatsTest, SubcategoryReportOfTheEntriesOfOneCategoryAndLine) {
    JournalFixture journal;
    journal.add(-30, "Car", 2024, 3, 1, "Fuel")
        .add(-10, "Car", 2024, 3, 2)
        .add(-5, "Car", 2024, 3, 3)
        .add(15, "Car", 2024, 3, 4, "Fuel")
        .add(-99, "Food", 2024, 3, 4);
    const auto records = journal.records();
    const Category car = journal.category("Car");

    const auto expenses = recordsOfCategory(records, car, SummaryItem::expenses);
    ASSERT_EQ(expenses.size(), 3u);
    const auto byExpenses = stats.makeReportBySubcategories(expenses, stats.makeSummary(expenses));
    EXPECT_TRUE(byExpenses.income.empty());
    EXPECT_TRUE(byExpenses.total.empty());
    ASSERT_EQ(byExpenses.expenses.size(), 2u);
    EXPECT_EQ(byExpenses.expenses[0].category, journal.subcategory("Fuel"));
    // The entries without a subcategory: one row, named by the text table, with the category's
    // identifier text.
    const Subcategory none = byExpenses.expenses[1].category;
    EXPECT_EQ(none.data.name, "No subcategory");
    EXPECT_EQ(none.id.rawValue(), car.id.rawValue());
    EXPECT_EQ(byExpenses.expenses[1].share, (Share{-15, 15.0 / 45}));

    const auto all = recordsOfCategory(records, car, SummaryItem::total);
    EXPECT_EQ(all.size(), 4u);
    const auto byTotal = stats.makeReportBySubcategories(all, stats.makeSummary(all));
    EXPECT_EQ(byTotal.income.size(), 1u);
    EXPECT_EQ(byTotal.total.size(), 2u);
    EXPECT_EQ(recordsOfCategory(records, car, SummaryItem::income).size(), 1u);
}

// ---- report by periods

TEST_F(StatsTest, ReportByMonthsWorkedExample) {
    JournalFixture journal;
    journal.add(1000, "Salary", 2024, 3, 5)
        .add(-400, "Rent", 2024, 3, 6)
        .add(-300, "Rent", 2024, 4, 6)
        .add(200, "Salary", 2024, 5, 5);
    const auto report = stats.makeReportByMonths(journal.records());
    using Total = ReportByPeriodsTotal;
    EXPECT_EQ(report.max, 1000);
    ASSERT_EQ(report.periods.size(), 3u);
    EXPECT_EQ(report.periods[0].period.data, (Month::Data{2024, 5}));
    EXPECT_EQ(report.periods[0].total, Total::incomeOnly(200));
    EXPECT_EQ(report.periods[1].period.data, (Month::Data{2024, 4}));
    EXPECT_EQ(report.periods[1].total, Total::expensesOnly(-300));
    EXPECT_EQ(report.periods[2].period.data, (Month::Data{2024, 3}));
    EXPECT_EQ(report.periods[2].period.recordCount, 2);
    EXPECT_EQ(report.periods[2].total, Total::both(1000, -400));
}

TEST_F(StatsTest, ReportByDaysOfOneMonthIsScaledToThatMonth) {
    JournalFixture journal;
    journal.add(5000, "Salary", 2024, 4, 1)
        .add(-30, "Food", 2024, 3, 2)
        .add(-20, "Food", 2024, 3, 2)
        .add(10, "Cashback", 2024, 3, 9)
        .add(-5, "Food", 2024, 3, 9);
    const auto records = journal.records();
    const auto months = stats.makeReportByMonths(records);
    const Month march = months.periods[1].period;
    ASSERT_EQ(march.data, (Month::Data{2024, 3}));

    const auto days = stats.makeReportByDays(recordsOfMonth(records, march));
    EXPECT_EQ(days.max, 50);
    ASSERT_EQ(days.periods.size(), 2u);
    EXPECT_EQ(days.periods[0].period.data, (Day::Data{2024, 3, 9}));
    EXPECT_EQ(days.periods[0].total, ReportByPeriodsTotal::both(10, -5));
    EXPECT_EQ(days.periods[1].period.data, (Day::Data{2024, 3, 2}));
    EXPECT_EQ(days.periods[1].period.recordCount, 2);

    EXPECT_EQ(stats.makeReportByDays(std::vector<Record>{}), GenericReportByPeriods<Day>{});
}

TEST_F(StatsTest, ReportByPeriodsOfZeroAmountsHasScaleZero) {
    JournalFixture journal;
    journal.add(0, "Food", 2024, 3, 1);
    const auto report = stats.makeReportByMonths(journal.records());
    EXPECT_EQ(report.max, 0);
    ASSERT_EQ(report.periods.size(), 1u);
    EXPECT_EQ(report.periods[0].total, ReportByPeriodsTotal::expensesOnly(0));
    EXPECT_FALSE(std::signbit(report.periods[0].total.expenses));
}

}  // namespace
}  // namespace purso

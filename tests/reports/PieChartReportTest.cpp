#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JournalFixture.h"
#include "reports/NoneSubcategory.h"
#include "reports/PieChartReportItem.h"
#include "reports/ReportSelection.h"
#include "reports/StatsService.h"
#include "reports/SubcategoryRecordListScreenInput.h"
#include "text/LocalizedText.h"

namespace purso {
namespace {

using testing::JournalFixture;
using Item = PieChartReportItem::Item;
using Shares = std::vector<ReportCategoryShare<Category>>;

class PieChartTest : public ::testing::Test {
protected:
    void SetUp() override { setCurrentLanguage("en"); }

    ReportCategoryShare<Category> share(const std::string& name, double value, double fraction) {
        return {journal.category(name), {value, fraction}};
    }
    std::string idOf(const std::string& name) { return journal.category(name).id.rawValue(); }

    JournalFixture journal;
};

TEST_F(PieChartTest, SevenExpenseSharesGiveFiveSlicesAndAnOthersSlice) {
    const double fractions[] = {0.30, 0.20, 0.15, 0.10, 0.10, 0.08, 0.07};
    Shares shares;
    for (int i = 0; i < 7; ++i)
        shares.push_back(share("C" + std::to_string(i), -fractions[i] * 100, fractions[i]));

    const auto items = makeSliceItems(shares, false, 5);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], (Item{"C0", 0.30, false, idOf("C0")}));
    EXPECT_EQ(items[4].name, "C4");
    EXPECT_EQ(items[5].name, "Others");
    EXPECT_EQ(items[5].id, "othersCategoryID");
    EXPECT_DOUBLE_EQ(items[5].fraction, 0.15);
    EXPECT_FALSE(items[5].isIncome);

    shares.resize(5);
    const auto five = makeSliceItems(shares, true, 5);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_TRUE(five[4].isIncome);
    EXPECT_EQ(five[4].name, "C4");
}

TEST_F(PieChartTest, TotalChartRescalesByAllMagnitudesAndPutsTheExpenseSideMostNegativeFirst) {
    const Shares total = {share("A", 900, 0.9), share("B", 50, 0.05), share("C", 30, 0.03),
                          share("D", 20, 0.02), share("Z", 0, 0),     share("E", -100, 0.2),
                          share("F", -400, 0.8)};
    const auto items = makeTotalSliceItems(total);
    ASSERT_EQ(items.size(), 6u);
    const char* names[] = {"A", "B", "C", "Others", "F", "E"};
    const double fractions[] = {0.6, 1.0 / 30, 0.02, 1.0 / 75, 4.0 / 15, 1.0 / 15};
    const bool income[] = {true, true, true, true, false, false};
    double sum = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].name, names[i]) << i;
        EXPECT_DOUBLE_EQ(items[i].fraction, fractions[i]) << i;
        EXPECT_EQ(items[i].isIncome, income[i]) << i;
        sum += items[i].fraction;
    }
    EXPECT_DOUBLE_EQ(sum, 1);

    const Shares zeros = {share("Z", 0, 0), share("Y", 0, 0)};
    EXPECT_TRUE(makeTotalSliceItems(zeros).empty());
}

TEST_F(PieChartTest, ChartsOfAReportAndTheirTapResolution) {
    journal.add(1000, "Salary", 2024, 3, 1).add(-40, "Food", 2024, 3, 1).add(-60, "Rent", 2024, 3, 2);
    const auto records = journal.records();
    StatsService stats;
    const auto report = stats.makeReportByCategories(records, stats.makeSummary(records));

    const auto charts = makePieChartReportItems(report);
    ASSERT_EQ(charts.size(), 3u);
    EXPECT_EQ(charts[0].summaryItem, SummaryItem::income);
    EXPECT_EQ(charts[1].summaryItem, SummaryItem::expenses);
    EXPECT_EQ(charts[2].summaryItem, SummaryItem::total);

    // A slice of the total chart opens the same category as in the income or expenses chart.
    ASSERT_EQ(charts[2].categories.size(), 3u);
    const std::string rentId = charts[2].categories[1].id;
    EXPECT_EQ(resolveSliceTap(report, rentId), journal.category("Rent"));
    EXPECT_EQ(resolveSliceTap(report, idOf("Salary")), journal.category("Salary"));
    EXPECT_EQ(resolveSliceTap(report, kOthersCategoryID), std::nullopt);
    EXPECT_EQ(resolveSliceTap(report, "x-purso://TEST-STORE/Category/p999"), std::nullopt);

    JournalFixture incomeOnly;
    incomeOnly.add(10, "Salary", 2024, 3, 1);
    const auto income = incomeOnly.records();
    const auto single =
        makePieChartReportItems(stats.makeReportByCategories(income, stats.makeSummary(income)));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].summaryItem, SummaryItem::income);
}

TEST_F(PieChartTest, TappingTheNoSubcategorySliceListsTheEntriesWithoutSubcategory) {
    journal.add(-30, "Car", 2024, 3, 1, "Fuel").add(-10, "Car", 2024, 3, 2).add(-5, "Car", 2024, 3, 3);
    const auto records = journal.records();
    const Category car = journal.category("Car");
    StatsService stats;
    const auto selected = recordsOfCategory(records, car, SummaryItem::expenses);
    const auto report = stats.makeReportBySubcategories(selected, stats.makeSummary(selected));
    const auto chart = makePieChartReportItems(report);
    ASSERT_EQ(chart.size(), 1u);
    ASSERT_EQ(chart[0].categories.size(), 2u);
    EXPECT_EQ(chart[0].categories[1].name, "No subcategory");

    const auto tapped = resolveSliceTap(report, chart[0].categories[1].id);
    ASSERT_TRUE(tapped);
    ASSERT_TRUE(isNoneSubcategory(*tapped, car));
    EXPECT_FALSE(isNoneSubcategory(journal.subcategory("Fuel"), car));

    const SubcategoryRecordListScreen::Input input(SummaryItem::expenses, car, std::nullopt);
    const auto listed = input.filterRecords(records);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(records[listed[0]].data.amount, -5);
    EXPECT_EQ(records[listed[1]].data.amount, -10);
}

TEST(PieChartColours, ShadesRunFromLightestToDarkestInLightAndTheOtherWayInDark) {
    // Six slices: steps 1/2, 1/3, 1/6, 0, -1/6, -1/3 of the full range.
    const double steps[] = {0.5, 1.0 / 3, 1.0 / 6, 0, -1.0 / 6, -1.0 / 3};
    for (int i = 0; i < 6; ++i) {
        const DynamicColor expense = sliceColor(false, i, 6);
        const double shift = steps[i] * 255;
        EXPECT_DOUBLE_EQ(expense.light.red, palette::amountRed.light.red + shift) << i;
        EXPECT_DOUBLE_EQ(expense.dark.green, palette::amountRed.dark.green - shift) << i;
        const DynamicColor income = sliceColor(true, i, 6);
        EXPECT_DOUBLE_EQ(income.light.green, palette::amountGreen.light.green + 25.5 + shift) << i;
        EXPECT_DOUBLE_EQ(income.dark.blue, palette::amountGreen.dark.blue - 25.5 - shift) << i;
        EXPECT_EQ(income.light.alpha, 1);
    }
    EXPECT_GT(sliceColor(false, 0, 6).light.green, sliceColor(false, 5, 6).light.green);
    EXPECT_LT(sliceColor(false, 0, 6).dark.green, sliceColor(false, 5, 6).dark.green);
    EXPECT_EQ(sliceColor(false, 0, 1), palette::amountRed);
}

}  // namespace
}  // namespace purso

#include <gtest/gtest.h>

#include <vector>

#include "JournalFixture.h"
#include "reports/DayRecordListScreenInput.h"
#include "reports/SubcategoryRecordListScreenInput.h"
#include "reports/SummaryItemRecordListScreenInput.h"

namespace purso {
namespace {

using testing::JournalFixture;

// The amounts at the positions a filter kept, in its order.
std::vector<double> amounts(const std::vector<Record>& records, const std::vector<std::size_t>& positions) {
    std::vector<double> result;
    for (std::size_t position : positions) result.push_back(records.at(position).data.amount);
    return result;
}

class RecordListInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.add(-1, "Car", 2024, 3, 1, "Fuel")
            .add(2, "Car", 2024, 3, 2, "Fuel")
            .add(-3, "Car", 2024, 3, 3)
            .add(0, "Car", 2024, 3, 3)
            .add(-5, "Food", 2024, 3, 3)
            .add(6, "Salary", 2024, 3, 4);
        records = journal.records();
    }

    JournalFixture journal;
    std::vector<Record> records;
};

TEST_F(RecordListInputTest, SummaryLinesKeepTheirSignsInNewestFirstOrder) {
    using SummaryItemRecordListScreen::Input;
    EXPECT_EQ(amounts(records, Input(SummaryItem::income).filterRecords(records)), (std::vector<double>{6, 2}));
    EXPECT_EQ(amounts(records, Input(SummaryItem::expenses).filterRecords(records)),
              (std::vector<double>{-3, -5, -1}));
    EXPECT_EQ(Input(SummaryItem::total).filterRecords(records).size(), records.size());
}

TEST_F(RecordListInputTest, SubcategoryListsMatchCategorySubcategoryAndLine) {
    using SubcategoryRecordListScreen::Input;
    const Category car = journal.category("Car");
    const Subcategory fuel = journal.subcategory("Fuel");
    EXPECT_EQ(amounts(records, Input(SummaryItem::total, car, fuel).filterRecords(records)),
              (std::vector<double>{2, -1}));
    EXPECT_EQ(amounts(records, Input(SummaryItem::expenses, car, fuel).filterRecords(records)),
              (std::vector<double>{-1}));
    EXPECT_EQ(amounts(records, Input(SummaryItem::total, car, std::nullopt).filterRecords(records)),
              (std::vector<double>{-3, 0}));

    Category renamed = car;
    renamed.data.name = "Auto";
    EXPECT_TRUE(Input(SummaryItem::total, renamed, fuel).filterRecords(records).empty());
}

TEST_F(RecordListInputTest, DayListMatchesTheDayBucket) {
    const Day march3 = records[1].day;
    ASSERT_EQ(march3.data, (Day::Data{2024, 3, 3}));
    const DayRecordListScreen::Input input(march3);
    EXPECT_EQ(amounts(records, input.filterRecords(records)), (std::vector<double>{-3, 0, -5}));

    // A day value read before one of its entries was added, moved or deleted (another record
    // count) still lists the day's entries.
    Day stale = march3;
    stale.recordCount = 2;
    EXPECT_EQ(amounts(records, DayRecordListScreen::Input(stale).filterRecords(records)),
              (std::vector<double>{-3, 0, -5}));
}

TEST_F(RecordListInputTest, PositionsCountWithinTheRangeGiven) {
    // A selection of pointers (a month's or a category's entries): positions are in the selection.
    const std::vector<const Record*> selection{&records[5], &records[0], &records[3]};  // -1, 6, -5
    const auto kept = SummaryItemRecordListScreen::Input(SummaryItem::expenses).filterRecords(selection);
    EXPECT_EQ(kept, (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(SummaryItemRecordListScreen::Input(SummaryItem::total).filterRecords(RecordRange()).empty());
}

}  // namespace
}  // namespace purso

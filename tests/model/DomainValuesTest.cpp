#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "model/CheckableItem.h"
#include "model/JournalValues.h"
#include "model/Palette.h"
#include "model/Period.h"
#include "model/Record.h"
#include "model/Rounding.h"
#include "model/SafeCollection.h"
#include "model/Summary.h"

namespace purso {
namespace {

static_assert(!std::is_convertible_v<Identifier<Category>, Identifier<Subcategory>>);
static_assert(!std::is_constructible_v<Identifier<Record>, Identifier<Day>>);
static_assert(!std::is_convertible_v<std::string, Identifier<Record>>, "text needs an explicit step");

const IdentifierSpace* recordSpace() {
    return IdentifierSpace::intern("x-purso://AAAA-1111/Record/p");
}

TEST(Identifier, StoreMadeAndTextMadeFormsAgreeOnTextEqualityAndHash) {
    const Identifier<Record> made(recordSpace(), 42);
    const Identifier<Record> fromText(std::string("x-purso://AAAA-1111/Record/p42"));

    EXPECT_EQ(made.rawValue(), "x-purso://AAAA-1111/Record/p42");
    EXPECT_EQ(made, fromText);
    EXPECT_EQ(fromText, made);
    EXPECT_EQ(made.hash(), fromText.hash());
    EXPECT_EQ(std::hash<Identifier<Record>>{}(made), std::hash<Identifier<Record>>{}(fromText));

    EXPECT_NE(made, Identifier<Record>(recordSpace(), 43));
    EXPECT_NE(made, Identifier<Record>(std::string("x-purso://AAAA-1111/Record/p420")));
    EXPECT_NE(made, Identifier<Record>(IdentifierSpace::intern("x-purso://BBBB-2222/Record/p"), 42));
    // Comparison is exact, character-wise.
    EXPECT_NE(Identifier<Record>(std::string("abc")), Identifier<Record>(std::string("ABC")));
    EXPECT_EQ(Identifier<Record>(std::string("")), Identifier<Record>());
}

TEST(Identifier, InterningGivesOneSpacePerPrefix) {
    EXPECT_EQ(recordSpace(), IdentifierSpace::intern("x-purso://AAAA-1111/Record/p"));
    EXPECT_NE(recordSpace(), IdentifierSpace::intern("x-purso://AAAA-1111/Day/p"));
}

TEST(Identifier, AMillionStayCheapToHold) {
    // The store hands out one per entry; a copy must not allocate a text.
    EXPECT_LE(sizeof(Identifier<Record>), 16u);
    std::unordered_set<Identifier<Record>> ids;
    for (int row = 0; row < 1000; ++row) ids.insert(Identifier<Record>(recordSpace(), row));
    ids.insert(Identifier<Record>(std::string("x-purso://AAAA-1111/Record/p7")));
    EXPECT_EQ(ids.size(), 1000u);
}

TEST(Category, EqualityUsesIdentifierAndName) {
    const Category food{Identifier<Category>(std::string("c1")), {"Food"}};
    const Category renamed{Identifier<Category>(std::string("c1")), {"Groceries"}};
    const Category otherId{Identifier<Category>(std::string("c2")), {"Food"}};
    EXPECT_NE(food, renamed);
    EXPECT_NE(food, otherId);
    EXPECT_EQ(food.data, otherId.data);
    EXPECT_EQ(food, (Category{Identifier<Category>(std::string("c1")), {"Food"}}));
    EXPECT_EQ(std::hash<Category>{}(food),
              std::hash<Category>{}(Category{Identifier<Category>(std::string("c1")), {"Food"}}));
}

TEST(RecordData, AbsentNoteDiffersFromEmptyNote) {
    Record::Data data{-12.5, Category{Identifier<Category>(std::string("c")), {"Food"}}, std::nullopt, std::nullopt, 100};
    Record::Data withEmptyNote = data;
    withEmptyNote.note = "";
    EXPECT_NE(data, withEmptyNote);

    Record::Data withSubcategory = data;
    withSubcategory.subcategory = Subcategory{Identifier<Subcategory>(std::string("s")), {"Bread"}};
    EXPECT_NE(data, withSubcategory);
    EXPECT_EQ(data, Record::Data(data));
}

TEST(Shared, CopiesShareOneValueAndCompareByValue) {
    const Category food{Identifier<Category>(std::string("c")), {"Food"}};
    const Shared<Category> held(food);
    Shared<Category> copy = held;
    EXPECT_TRUE(copy.sharesWith(held));
    EXPECT_EQ(copy->data.name, "Food");
    copy = Category{food.id, {"Groceries"}};  // a new value, the other holder keeps its own
    EXPECT_FALSE(copy.sharesWith(held));
    EXPECT_EQ(held->data.name, "Food");
    EXPECT_NE(copy, held);
    EXPECT_EQ(held, Shared<Category>(food));  // equal values, separate copies
    EXPECT_EQ(Shared<Category>(), Category{});

    SharedOptional<Subcategory> none;
    const Subcategory bread{Identifier<Subcategory>(std::string("s")), {"Bread"}};
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(none, std::nullopt);
    EXPECT_EQ(none, std::optional<Subcategory>());
    const SharedOptional<Subcategory> some(bread);
    EXPECT_EQ(some, bread);
    EXPECT_EQ(some, std::optional(bread));
    EXPECT_NE(some, none);
    EXPECT_EQ(std::optional<Subcategory>(some), std::optional(bread));
    SharedOptional<Subcategory> moved = some;
    moved.reset();
    EXPECT_EQ(moved, std::nullopt);
    EXPECT_EQ(some->data.name, "Bread");
    EXPECT_THROW((void)none.value(), std::bad_optional_access);
}

TEST(DayAndMonth, OrderChronologicallyAndCompareEverything) {
    const Day lastOfYear{Identifier<Day>(std::string("d1")), {2023, 12, 31}, 3};
    const Day newYear{Identifier<Day>(std::string("d2")), {2024, 1, 1}, 1};
    EXPECT_LT(lastOfYear, newYear);
    EXPECT_GE(newYear, lastOfYear);

    Day busier = lastOfYear;
    busier.recordCount = 10;
    EXPECT_NE(busier, lastOfYear);
    EXPECT_FALSE(busier < lastOfYear);
    EXPECT_FALSE(lastOfYear < busier);

    const Month december{Identifier<Month>(std::string("m1")), {2023, 12}, 5};
    const Month february{Identifier<Month>(std::string("m2")), {2024, 2}, 5};
    EXPECT_GT(february, december);
    EXPECT_LT(Month::Data({2024, 1}), Month::Data({2024, 2}));
    EXPECT_EQ(std::hash<Day::Data>{}({2024, 1, 1}), std::hash<Day::Data>{}({2024, 1, 1}));
}

TEST(SafeCollection, GivesNothingOutsideTheCollection) {
    const std::vector<int> one{7};
    const std::vector<int> none;
    const SafeCollection safeOne(one);
    const SafeCollection safeNone(none);
    EXPECT_EQ(safeOne[0], 7);
    EXPECT_EQ(safeOne[1], std::nullopt);
    EXPECT_EQ(safeOne[-1], std::nullopt);
    EXPECT_EQ(safeNone[0], std::nullopt);
}

TEST(Period, RawValuesRoundTripAndNineIsNoPeriod) {
    EXPECT_EQ(kAllPeriods.back(), Period::lastWeek);
    for (Period p : kAllPeriods) EXPECT_EQ(periodFromRawValue(rawValue(p)), p);
    for (int raw : {0, 9, 11, -1}) EXPECT_EQ(periodFromRawValue(raw), std::nullopt) << raw;
    EXPECT_EQ(rawValue(Period::lastWeek), 10);
}

TEST(PeriodType, Equality) {
    EXPECT_EQ(PeriodType::period(Period::today), PeriodType::period(Period::today));
    EXPECT_NE(PeriodType::period(Period::today), PeriodType::period(Period::yesterday));
    EXPECT_EQ(PeriodType::custom({1, 2}), PeriodType::custom({1, 2}));
    EXPECT_NE(PeriodType::custom({1, 2}), PeriodType::custom({1, 3}));
    EXPECT_EQ(PeriodType::allRecords(), PeriodType::allRecords());
    EXPECT_NE(PeriodType::allRecords(), PeriodType::period(Period::allRecordsUntilNow));
}

TEST(CheckableItemAndSummary, AreComparableValues) {
    EXPECT_EQ((CheckableItem<int>{1, true}), (CheckableItem<int>{1, true}));
    EXPECT_NE((CheckableItem<int>{1, true}), (CheckableItem<int>{1, false}));
    EXPECT_EQ((Summary{1, -1, 0}), (Summary{1, -1, 0}));
    EXPECT_NE(SummaryItem::income, SummaryItem::total);
}

TEST(Rounding, PrintsAndReadsBackWhateverTheLocale) {
    struct Case {
        double value;
        int digits;
        double expected;
    };
    const Case cases[] = {
        {12.345, 2, 12.35},   // 12.3450000000000006...
        {-2.675, 2, -2.67},   // -2.67499999999999982...
        {0.125, 2, 0.12},     // an exact tie prints to even
        {45.04, 1, 45.0},
        {99.96, 1, 100.0},
        {-0.004, 2, -0.0},
        {1e20, 2, 1e20},
    };
    for (const auto& c : cases) EXPECT_EQ(roundToFractionDigits(c.value, c.digits), c.expected) << c.value;
    EXPECT_TRUE(std::isnan(roundToFractionDigits(NAN, 2)));
    EXPECT_EQ(roundToFractionDigits(INFINITY, 2), INFINITY);
}

// Amounts enter the journal in whole cents, half away from zero; an amount that already is a
// whole number of cents stays exactly as it is, up to the largest ones, whose product with 100 is
// off by up to a cent.
TEST(WholeCents, RoundsHalfAwayFromZeroAndKeepsWholeCentsExactly) {
    const struct {
        double amount, cents;
    } rounded[] = {{0.004, 0}, {-0.004, 0}, {0.125, 0.13}, {-0.125, -0.13}, {-1.12345678901235, -1.12},
                   {12.5, 12.5}, {1e300, 1e300}};
    for (const auto& c : rounded) EXPECT_EQ(wholeCents(c.amount), c.cents) << c.amount;
    EXPECT_FALSE(std::signbit(wholeCents(-0.001)));
    // 4 344 940 417 791 277 cents times 100 comes out at .5 above its cents.
    std::vector<std::int64_t> whole = {4344940417791277};
    for (std::int64_t k = 1; k < (std::int64_t{1} << 53); k += k / 1000 + 7919) whole.push_back(k);
    for (const std::int64_t k : whole) {
        const double amount = static_cast<double>(k) / 100.0;
        ASSERT_EQ(wholeCents(amount), amount) << k << " cents";
        ASSERT_EQ(wholeCents(-amount), -amount) << -k << " cents";
    }
}

TEST(Palette, ShiftedLightensInLightAndDarkensInDark) {
    const DynamicColor shade = shifted(palette::barGreen, 20);
    EXPECT_EQ(shade.resolved(Appearance::light), (Color{122, 198, 122, 1}));
    EXPECT_EQ(shade.resolved(Appearance::dark), (Color{-17, 127, -17, 1}));  // not clamped
    EXPECT_EQ(shifted(palette::tertiaryLabel, 5).light.alpha, 0.3);
}

}  // namespace
}  // namespace purso

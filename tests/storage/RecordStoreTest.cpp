#include <SQLiteCpp/SQLiteCpp.h>

#include "storage/StoreFixture.h"

namespace purso::testing {
namespace {

using Error = SqliteStore::Error;

class RecordStoreTest : public StoreTest {
protected:
    std::vector<Day::Data> dayBuckets() {
        std::vector<Day::Data> out;
        for (const auto& month : ok(store->months()))
            for (const auto& day : ok(store->days(month.id))) out.push_back(day.data);
        return out;
    }

    std::vector<Month::Data> monthBuckets() {
        std::vector<Month::Data> out;
        for (const auto& month : ok(store->months())) out.push_back(month.data);
        return out;
    }

    // Changes the file behind the store's back, as damage or an older version might.
    void rawSql(const std::string& sql) {
        SQLite::Database db((folder / "newPurso.sqlite").string(), SQLite::OPEN_READWRITE);
        db.exec(sql);
    }
};

TEST_F(RecordStoreTest, BucketsFollowTheEntries) {
    const Category food = category("Food");
    add(-1, food, at(2024, 3, 31, 8));
    EXPECT_EQ(dayBuckets(), (std::vector<Day::Data>{{2024, 3, 31}}));
    add(-2, food, at(2024, 3, 31, 20));
    EXPECT_EQ(dayBuckets().size(), 1u);
    EXPECT_EQ(store->months().value()[0].recordCount, 2);

    // Moving the later entry to 1 April: March keeps the other, April appears.
    Record evening = store->dayRecords(store->days(store->months().value()[0].id).value()[0].id).value()[0];
    EXPECT_EQ(evening.data.amount, -2);  // newest first
    Record::Data moved = evening.data;
    moved.date = at(2024, 4, 1, 7);
    ASSERT_TRUE(store->updateRecord(evening.id, moved));
    EXPECT_EQ(dayBuckets(), (std::vector<Day::Data>{{2024, 4, 1}, {2024, 3, 31}}));

    // Moving the only March entry too: March's day and month buckets go.
    Record morning = store->dayRecords(store->days(store->months().value()[1].id).value()[0].id).value()[0];
    Record::Data alsoMoved = morning.data;
    alsoMoved.date = at(2024, 4, 1, 6);
    ASSERT_TRUE(store->updateRecord(morning.id, alsoMoved));
    EXPECT_EQ(monthBuckets(), (std::vector<Month::Data>{{2024, 4}}));
    EXPECT_EQ(store->months().value()[0].recordCount, 2);
    EXPECT_EQ(store->days(store->months().value()[0].id).value()[0].recordCount, 2);

    // Deleting one of two keeps the buckets; deleting the last removes them.
    ASSERT_TRUE(store->deleteRecord(morning.id));
    EXPECT_EQ(store->months().value()[0].recordCount, 1);
    ASSERT_TRUE(store->deleteRecord(evening.id));
    EXPECT_TRUE(store->months().value().empty());
    EXPECT_EQ(store->deleteRecord(evening.id), std::unexpected(Error::gettingObjectByIdFailed));
}

TEST_F(RecordStoreTest, DeletingADayOrAMonthTakesItsEntries) {
    const Category food = category("Food");
    add(-1, food, at(2024, 5, 1));
    add(-2, food, at(2024, 5, 1, 13));
    add(-3, food, at(2024, 5, 2));
    add(-4, food, at(2024, 6, 1));
    const Month may = store->months().value()[1];
    ASSERT_EQ(may.data, (Month::Data{2024, 5}));
    const auto mayDays = store->days(may.id).value();
    ASSERT_EQ(mayDays.size(), 2u);

    ASSERT_TRUE(store->deleteDay(mayDays[1].id));  // 1 May
    EXPECT_EQ(dayBuckets(), (std::vector<Day::Data>{{2024, 6, 1}, {2024, 5, 2}}));
    ASSERT_TRUE(store->deleteDay(mayDays[0].id));  // the last day of May takes the month along
    EXPECT_EQ(monthBuckets(), (std::vector<Month::Data>{{2024, 6}}));

    ASSERT_TRUE(store->deleteMonth(store->months().value()[0].id));
    EXPECT_TRUE(all().empty());
    EXPECT_TRUE(store->months().value().empty());
    EXPECT_EQ(store->deleteMonth(may.id), std::unexpected(Error::gettingObjectByIdFailed));
    EXPECT_EQ(store->days(may.id), std::unexpected(Error::gettingObjectByIdFailed));
}

TEST_F(RecordStoreTest, EntriesReadBackRoundedAndWithWhatTheyHold) {
    const Category food = category("Food");
    const Subcategory bread = subcategory(food, "Bread");
    add(10.005, food, at(2024, 1, 1), std::string(""), bread);
    add(-0.005, food, at(2024, 1, 2));
    const auto records = all();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].data.amount, -0.01);
    EXPECT_EQ(records[0].data.note, std::nullopt);
    EXPECT_EQ(records[0].data.subcategory, std::nullopt);
    EXPECT_EQ(records[1].data.amount, 10.01);
    EXPECT_EQ(records[1].data.note, std::optional<std::string>(""));
    EXPECT_EQ(records[1].data.subcategory, bread);
    EXPECT_EQ(records[1].data.category, food);
    EXPECT_EQ(records[1].day->data, (Day::Data{2024, 1, 1}));
    EXPECT_EQ(records[1].month->recordCount, 2);
    // The entries of one answer hold one copy of their category, subcategory and month.
    add(-3, food, at(2024, 1, 3), std::nullopt, bread);
    const auto three = all();
    EXPECT_TRUE(three[0].data.category.sharesWith(three[2].data.category));
    EXPECT_TRUE(three[0].data.subcategory.sharesWith(three[2].data.subcategory));
    EXPECT_TRUE(three[0].month.sharesWith(three[1].month));
    // Identifiers made by the store have the documented text form and lead back.
    EXPECT_EQ(records[0].id.rawValue().rfind("x-purso://" + store->storeIdentifier() + "/Record/p", 0), 0u);
    EXPECT_TRUE(store->deleteRecord(Identifier<Record>(records[0].id.rawValue())));
}

TEST_F(RecordStoreTest, DamagedRowsAreLeftOutOfLists) {
    const Category food = category("Food");
    const Subcategory bread = subcategory(food, "Bread");
    add(-1, food, at(2024, 1, 1), std::nullopt, bread);
    add(-2, food, at(2024, 1, 1, 13));
    rawSql("UPDATE Subcategory SET name = NULL");
    const auto day = store->days(store->months().value()[0].id).value()[0];
    const auto records = store->dayRecords(day.id).value();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].data.amount, -2);
    EXPECT_TRUE(store->subcategories(food.id).value().empty());
}

TEST_F(RecordStoreTest, IdentifiersFromOutsideResolveOnlyWhenExact) {
    const Category food = category("Food");
    add(-1, food, at(2024, 1, 1));
    const Record record = all()[0];
    const std::string good = record.id.rawValue();
    const std::string prefix = good.substr(0, good.rfind('p') + 1);
    const std::string hostile[] = {
        "",
        std::string(1 << 20, 'x'),
        "not a uri",
        prefix + "0" + good.substr(prefix.size()),       // leading zero
        prefix + "-1",
        prefix + good.substr(prefix.size()) + " ",
        prefix + "1 OR 1=1",
        prefix + "1'; DROP TABLE Record; --",
        prefix + "99999999999999999999999",
        "x-purso://00000000-0000-4000-8000-000000000000/Record/p1",  // another store
        "file:///etc/passwd",
    };
    for (const auto& text : hostile) {
        const Identifier<Record> id(text);
        EXPECT_EQ(store->deleteRecord(id), std::unexpected(Error::gettingObjectByIdFailed)) << text.substr(0, 80);
        EXPECT_EQ(store->updateRecord(id, record.data), std::unexpected(Error::gettingObjectByIdFailed));
    }
    // Another entity's identifier with the same row never resolves.
    EXPECT_EQ(store->deleteRecord(Identifier<Record>(food.id.rawValue())), std::unexpected(Error::gettingObjectByIdFailed));
    EXPECT_EQ(store->categoryRecordsCount(Identifier<Category>(good)), std::nullopt);
    EXPECT_EQ(all().size(), 1u);

    // A deleted object's identifier never comes to name a new one.
    ASSERT_TRUE(store->deleteRecord(record.id));
    add(-1, food, at(2024, 1, 1));
    EXPECT_NE(all()[0].id, record.id);
    EXPECT_EQ(store->deleteRecord(record.id), std::unexpected(Error::gettingObjectByIdFailed));
}

TEST_F(RecordStoreTest, FailedChangesLeaveNothingBehind) {
    const Category food = category("Food");
    const Record::Data orphan{-1, Category{Identifier<Category>(std::string("gone")), {"Gone"}}, std::nullopt, std::nullopt,
                              at(2030, 1, 1)};
    EXPECT_EQ(store->addRecord(orphan), std::unexpected(Error::gettingObjectByIdFailed));
    // The bucket found or made before the category failed is not kept.
    EXPECT_TRUE(store->months().value().empty());
    Record::Data notFinite{NAN, food, std::nullopt, std::nullopt, at(2030, 1, 1)};
    EXPECT_FALSE(store->addRecord(notFinite));
    notFinite.amount = -1;
    notFinite.date = INFINITY;
    EXPECT_FALSE(store->addRecord(notFinite));
    EXPECT_TRUE(all().empty());
}

TEST_F(RecordStoreTest, SearchFindsNotesAndSinglePrecisionAmounts) {
    const Category food = category("Food");
    add(-12.5, food, at(2024, 1, 1), "lunch");
    add(12.5, food, at(2024, 1, 2), "refund");
    add(-10.1, food, at(2024, 1, 3), "price 10.1 ok");
    add(-1.5, food, at(2024, 1, 4), "paid 1,5 k");
    add(-5, food, at(2024, 1, 5), "Cr\u00e8me br\u00fbl\u00e9e at 5");
    add(-7, food, at(2024, 1, 6), "\u041e\u0431\u0435\u0434");  // Обед

    auto amounts = [&](const std::string& text) {
        std::vector<double> out;
        for (const auto& r : ok(store->searchRecords(text))) out.push_back(r.data.amount);
        return out;
    };
    EXPECT_EQ(amounts("12.5"), (std::vector<double>{12.5, -12.5}));
    EXPECT_EQ(amounts("10.1"), (std::vector<double>{-10.1}));  // the note, not the single-precision amount
    EXPECT_EQ(amounts("1,5"), (std::vector<double>{-1.5}));
    EXPECT_EQ(amounts(" 5"), (std::vector<double>{-5}));
    EXPECT_EQ(amounts("5"), (std::vector<double>{-5, -1.5}));
    EXPECT_EQ(amounts("CREME BRULEE"), (std::vector<double>{-5}));
    EXPECT_EQ(amounts("\u043e\u0431\u0415\u0414"), (std::vector<double>{-7}));
    EXPECT_EQ(amounts("   "), std::vector<double>{});
    EXPECT_EQ(amounts("%' OR 1=1 --"), std::vector<double>{});
    // Newest first; of equal dates, the later entry first.
    add(-21, food, at(2024, 1, 7), "tie");
    add(-22, food, at(2024, 1, 7), "tie");
    add(-20, food, at(2023, 1, 7), "tie");
    EXPECT_EQ(amounts("tie"), (std::vector<double>{-22, -21, -20}));
}

TEST_F(RecordStoreTest, BatchChangesMoveExactlyTheMatchedEntries) {
    const Category food = category("Food");
    const Category transport = category("Transport");
    const Subcategory lunch = subcategory(food, "Lunch");
    const Subcategory taxi = subcategory(transport, "Taxi");
    add(-1, food, at(2024, 1, 1), "with Anna", lunch);
    add(-2, food, at(2024, 1, 2), "alone", lunch);
    add(-3, food, at(2024, 2, 1), "with anna");
    add(-4, transport, at(2024, 1, 1));

    auto count = [&](BatchFetchPredicate p) { return store->batchRecords(p).value().size(); };
    const auto any = SubcategoryChoice::any();
    const auto none = SubcategoryChoice::none();
    const auto ofLunch = SubcategoryChoice::one(lunch.id);
    const Identifier<Category> gone(std::string("gone"));
    const struct Case {
        const char* what;
        BatchFetchPredicate predicate;
        std::size_t count;
    } cases[] = {
        {"the whole category", {food.id, any, std::nullopt, std::nullopt}, 3},
        {"one subcategory", {food.id, ofLunch, std::nullopt, std::nullopt}, 2},
        {"only those without a subcategory", {food.id, none, std::nullopt, std::nullopt}, 1},
        {"without a subcategory, with a note", {food.id, none, std::nullopt, "ANNA"}, 1},
        {"without a subcategory, in January", {food.id, none, Interval{at(2024, 1, 1, 0), at(2024, 1, 31, 23, 59, 59)}, std::nullopt}, 0},
        {"without a subcategory in another category", {transport.id, none, std::nullopt, std::nullopt}, 1},
        {"a note, any case", {food.id, any, std::nullopt, "ANNA"}, 2},
        {"a note of spaces narrows nothing", {food.id, any, std::nullopt, "  "}, 3},
        {"a period", {food.id, any, Interval{at(2024, 1, 1, 0), at(2024, 1, 31, 23, 59, 59)}, std::nullopt}, 2},
        // A category that is no longer in the journal takes no entry, with or without other
        // filters, so a change built on it moves nothing.
        {"a category that is gone", {gone, any, std::nullopt, std::nullopt}, 0},
        {"a category that is gone, without a subcategory", {gone, none, std::nullopt, std::nullopt}, 0},
        {"a category that is gone, with a subcategory", {gone, ofLunch, std::nullopt, "anna"}, 0},
        // So does a subcategory that is gone: it does not widen to its whole category.
        {"a subcategory that is gone",
         {food.id, SubcategoryChoice::one(Identifier<Subcategory>(std::string("gone"))), std::nullopt, std::nullopt}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(count(c.predicate), c.count) << c.what;
    ASSERT_EQ(store->applyBatchChange(transport.id, std::nullopt, store->batchRecords({gone, any, std::nullopt, std::nullopt}).value()),
              std::optional(StorageDone()));
    EXPECT_EQ(count({food.id, any, std::nullopt, std::nullopt}), 3u);
    EXPECT_EQ(count({transport.id, any, std::nullopt, std::nullopt}), 1u);

    const auto lunches = store->batchRecords({food.id, ofLunch, std::nullopt, std::nullopt}).value();
    EXPECT_EQ(store->applyBatchChange(Identifier<Category>(std::string("gone")), std::nullopt, lunches), std::nullopt);
    EXPECT_EQ(store->applyBatchChange(transport.id, Identifier<Subcategory>(std::string("gone")), lunches), std::nullopt);
    auto withMissing = lunches;
    withMissing.push_back(withMissing.front());
    withMissing.back().id = Identifier<Record>(std::string("gone"));
    EXPECT_EQ(store->applyBatchChange(transport.id, taxi.id, withMissing), std::nullopt);
    EXPECT_EQ(count({transport.id, any, std::nullopt, std::nullopt}), 1u);

    ASSERT_EQ(store->applyBatchChange(transport.id, taxi.id, lunches), std::optional(StorageDone()));
    EXPECT_EQ(count({transport.id, SubcategoryChoice::one(taxi.id), std::nullopt, std::nullopt}), 2u);
    EXPECT_EQ(count({transport.id, none, std::nullopt, std::nullopt}), 1u) << "the moved entries have a subcategory";
    // Without a new subcategory the old one is cleared.
    ASSERT_EQ(store->applyBatchChange(food.id, std::nullopt, lunches), std::optional(StorageDone()));
    for (const auto& r : ok(store->batchRecords({food.id, any, std::nullopt, std::nullopt})))
        EXPECT_EQ(r.data.subcategory, std::nullopt);
    EXPECT_EQ(count({food.id, none, std::nullopt, std::nullopt}), 3u) << "and they are taken as without one";

    // An entry deleted since it was listed stops the whole change, wherever it is in the list.
    ASSERT_TRUE(store->deleteRecord(lunches.front().id));
    EXPECT_EQ(store->applyBatchChange(transport.id, std::nullopt, lunches), std::nullopt);
    EXPECT_EQ(count({transport.id, any, std::nullopt, std::nullopt}), 1u);
}

}  // namespace
}  // namespace purso::testing

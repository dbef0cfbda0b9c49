#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cmath>
#include <future>

#include "platform/BackgroundQueue.h"
#include "storage/StoreFixture.h"
#include "storage/TextMatching.h"

namespace purso::testing {
namespace {

using Error = SqliteStore::Error;

TEST(CacheKey, IsBuiltFromCategoriesAndInterval) {
    EXPECT_EQ(cacheKey({}), "###");
    EXPECT_EQ(cacheKey({Interval{0, 86399.5}, std::nullopt}), "###0.0#86399.5");
    EXPECT_EQ(cacheKey({Interval{-3, 1e20}, std::nullopt}), "###-3.0#1e+20");
    const Identifier<Category> a(std::string("A")), b(std::string("B"));
    EXPECT_EQ(cacheKey({std::nullopt, RecordFetchPredicate::CategoryPredicate{{a, b}, 5}}), "A##B###");
    EXPECT_EQ(cacheKey({std::nullopt, RecordFetchPredicate::CategoryPredicate{{}, 5}}), "(none)###")
        << "a filter of no category is not the unfiltered question";
}

class FetchTest : public StoreTest {
protected:
    // The answer if it came before returning (a cached one); a later answer lands in a box that
    // outlives this call.
    std::optional<StorageResult<RecordArray>> fetch(const RecordFetchPredicate& predicate) {
        auto box = std::make_shared<std::optional<StorageResult<RecordArray>>>();
        store->fetchRecords(predicate, [box](StorageResult<RecordArray> r) { *box = std::move(r); });
        return *box;
    }
};

TEST_F(FetchTest, CachesPerPredicateUntilTheNextSave) {
    const Category food = category("Food");
    const Category rent = category("Rent");
    add(-1, food, at(2024, 1, 1, 0, 0, 0));
    add(-2, rent, at(2024, 1, 1, 23, 59, 59));
    add(-3, food, at(2024, 1, 1, 23, 59, 59) + 0.5);

    const RecordFetchPredicate oneDay{Interval{at(2024, 1, 1, 0), at(2024, 1, 1, 23, 59, 59)}, std::nullopt};
    EXPECT_FALSE(fetch(oneDay));  // not cached yet: answered from the background queue
    EXPECT_EQ(queue.drain(), 1);
    const auto first = fetch(oneDay);  // now answered at once
    ASSERT_TRUE(first && *first);
    EXPECT_EQ((**first)->size(), 2u);  // both ends included, the half second after excluded
    EXPECT_EQ((**first)->front().data.amount, -2);  // newest first

    const RecordFetchPredicate foodThenRent{std::nullopt, RecordFetchPredicate::CategoryPredicate{{food.id, rent.id}, 2}};
    const RecordFetchPredicate rentThenFood{std::nullopt, RecordFetchPredicate::CategoryPredicate{{rent.id, food.id}, 2}};
    fetch(foodThenRent);
    fetch(rentThenFood);
    EXPECT_EQ(queue.drain(), 2);
    EXPECT_EQ(store->cachedQueryCount(), 3u);

    const RecordFetchPredicate onlyFood{std::nullopt, RecordFetchPredicate::CategoryPredicate{{food.id}, 2}};
    fetch(onlyFood);
    queue.drain();
    EXPECT_EQ((**fetch(onlyFood))->size(), 2u);

    // Any change drops every cached answer.
    ASSERT_TRUE(store->createCategory("Travel"));
    EXPECT_EQ(store->cachedQueryCount(), 0u);
    EXPECT_FALSE(fetch(oneDay));
    queue.drain();
}

// Whether SQLite walks the date index (few matches) or the whole table (many), the answer is newest
// first and, of equal dates, the later entry first.
TEST_F(FetchTest, AnswersNewestFirstWhicheverWayTheyAreRead) {
    const Category food = category("Food");
    const Category rent = category("Rent");
    add(-1, food, at(2024, 1, 2));
    add(-2, food, at(2024, 1, 1));
    add(-3, food, at(2024, 1, 2));
    add(-4, food, at(2024, 1, 3));
    for (int i = 0; i < 40; ++i) add(-100, rent, at(2020, 1, 1));
    auto amounts = [&](const RecordFetchPredicate& predicate) {
        std::vector<double> out;
        fetch(predicate);
        queue.drain();
        for (const auto& r : ***fetch(predicate))
            if (r.data.amount != -100) out.push_back(r.data.amount);
        return out;
    };
    const std::vector<double> expected{-4, -3, -1, -2};
    EXPECT_EQ(amounts({}), expected);  // the whole table
    EXPECT_EQ(amounts({std::nullopt, RecordFetchPredicate::CategoryPredicate{{food.id}, 2}}), expected);  // the index
}

TEST_F(FetchTest, AnAnswerStartedBeforeASaveIsNotCached) {
    const Category food = category("Food");
    add(-1, food, at(2024, 1, 1));
    fetch({});
    add(-2, food, at(2024, 1, 2));  // saved while the fetch waits in the queue
    queue.drain();
    EXPECT_EQ(store->cachedQueryCount(), 0u);
    EXPECT_EQ(all().size(), 2u);
}

TEST_F(FetchTest, AFilterOfNoCategoryTakesNothingAndAGoneStoreDeliversNothing) {
    const Category food = category("Food");
    add(-1, food, at(2024, 1, 1));
    add(-2, category("Rent"), at(2024, 1, 1));
    // Categories that have all gone (or none at all) take no entry, answered at once without a
    // query; a filter with one category left takes that one's.
    const auto gone = Identifier<Category>(std::string("gone"));
    for (const auto& ids : {std::vector<Identifier<Category>>{gone}, std::vector<Identifier<Category>>{}}) {
        const auto answer = fetch({std::nullopt, RecordFetchPredicate::CategoryPredicate{ids, 2}});
        ASSERT_TRUE(answer && *answer) << "answered before the call returned";
        EXPECT_TRUE((*answer)->get()->empty());
        EXPECT_EQ(queue.drain(), 0) << "no background query";
    }
    fetch({std::nullopt, RecordFetchPredicate::CategoryPredicate{{gone, food.id}, 2}});
    queue.drain();
    const auto kept = fetch({std::nullopt, RecordFetchPredicate::CategoryPredicate{{gone, food.id}, 2}});
    ASSERT_TRUE(kept && *kept);
    ASSERT_EQ((*kept)->get()->size(), 1u);
    EXPECT_EQ((*kept)->get()->front().data.amount, -1);

    std::optional<StorageResult<RecordArray>> late;
    store->fetchRecords({Interval{0, 1}, std::nullopt}, [&](StorageResult<RecordArray> r) { late = std::move(r); });
    store.reset();
    queue.drain();
    ASSERT_TRUE(late && *late);
    EXPECT_TRUE((*late)->get()->empty());
}

TEST_F(FetchTest, BackgroundFetchesRunOnThePoolWhileTheMainConnectionWrites) {
    const Category food = category("Food");
    for (int i = 0; i < 200; ++i) add(-i, food, at(2024, 1, 1 + i % 28, i % 24));
    ThreadPoolQueue pool(2);
    auto open = SqliteStore::open(folder / "newPurso.sqlite", pool);
    ASSERT_TRUE(open);
    auto& pooled = **open;
    std::promise<std::size_t> delivered;
    pooled.fetchRecords({}, [&](StorageResult<RecordArray> r) { delivered.set_value(r ? (*r)->size() : 0); });
    ASSERT_TRUE(pooled.addRecord({-1, food, std::nullopt, std::nullopt, at(2025, 1, 1)}));
    const auto count = delivered.get_future().get();
    EXPECT_TRUE(count == 200u || count == 201u) << count;
}

TEST_F(FetchTest, TheBackgroundSearchAnswersAsTheMainOneOnItsOwnConnection) {
    const Category food = category("Food");
    add(-12.5, food, at(2024, 1, 1), "Lunch at the café");
    add(12.5, food, at(2024, 1, 2), "refund");
    add(-3, food, at(2024, 1, 3), "cafe");
    for (const std::string text : {"CAFE", "12.5", "ca", "nothing", " "}) {
        std::optional<StorageResult<std::vector<Record>>> answer;
        store->searchRecords(text, [&](StorageResult<std::vector<Record>> r) { answer = std::move(r); });
        EXPECT_FALSE(answer) << "answered on the background queue, not inside the call";
        queue.drain();
        ASSERT_TRUE(answer && *answer) << text;
        const auto main = ok(store->searchRecords(std::string_view(text)));
        ASSERT_EQ((*answer)->size(), main.size()) << text;
        for (std::size_t i = 0; i < main.size(); ++i) EXPECT_EQ((**answer)[i].id, main[i].id) << text;
    }

    std::optional<StorageResult<std::vector<Record>>> late;
    store->searchRecords(std::string("cafe"), [&](StorageResult<std::vector<Record>> r) { late = std::move(r); });
    store.reset();
    queue.drain();
    ASSERT_TRUE(late);
    EXPECT_FALSE(*late) << "a store that has gone answers nothing";
}

class ImportTest : public StoreTest {
protected:
    PlainRecordData line(double amount, std::string category, std::optional<std::string> sub, TimeStamp date) {
        return {amount, std::move(category), std::move(sub), std::nullopt, date};
    }
};

TEST_F(ImportTest, ImportFindsOrMakesNamesAndBucketsAndCommitsAtTheFinalSave) {
    const Category food = category("Food");
    add(-1, food, at(2024, 1, 1));
    ASSERT_TRUE(store->openImportContext());
    EXPECT_TRUE(store->importRecord(line(-2, "Food", "Bread", at(2024, 1, 1, 9))));
    EXPECT_TRUE(store->importRecord(line(-3, "food", std::nullopt, at(2024, 2, 1))));
    EXPECT_TRUE(store->importRecord(line(-4, "Food", "Bread", at(2024, 2, 1))));
    EXPECT_FALSE(store->importRecord(line(NAN, "Food", std::nullopt, at(2024, 3, 1))));
    // Nothing is committed before the final save.
    {
        SQLite::Database reader((folder / "newPurso.sqlite").string(), SQLite::OPEN_READONLY);
        EXPECT_EQ(reader.execAndGet("SELECT count(*) FROM Record").getInt(), 1);
    }
    store->commitImportContext();
    ASSERT_TRUE(store->save());
    reopen();
    EXPECT_EQ(all().size(), 4u);
    EXPECT_EQ(store->categories().value().size(), 2u);  // "food" is a name of its own
    EXPECT_EQ(store->subcategories(food.id).value().size(), 1u);
    EXPECT_EQ(store->months().value().size(), 2u);  // the failed line made no March
    EXPECT_EQ(store->months().value()[1].recordCount, 2);
}

// Every way in stores whole cents, rounded half away from zero as the store reads them back: the
// file holds exactly what it reads, and an amount search or a sum in SQL sees the entry's amount.
TEST_F(ImportTest, AmountsAreStoredInWholeCentsByEveryWayIn) {
    const struct {
        double given;
        double stored;
    } cases[] = {
        {-1.12345678901235, -1.12}, {0.004, 0}, {-0.004, 0}, {-0.005, -0.01}, {12.345, 12.35},
        {0.125, 0.13}, {-2.5, -2.5}, {99999999.994, 99999999.99}, {123456789.999, 123456790},
    };
    const Category food = category("Food");
    auto storedSums = [&] {
        SQLite::Database reader((folder / "newPurso.sqlite").string(), SQLite::OPEN_READONLY);
        SQLite::Statement query(reader, "SELECT sum FROM Record ORDER BY id");
        std::vector<double> sums;
        while (query.executeStep()) sums.push_back(query.getColumn(0).getDouble());
        return sums;
    };
    std::vector<double> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        add(c.given, food, at(2024, 1, 1));  // the window's entry and the command line's edit
        ASSERT_TRUE(store->openImportContext());  // the import and the command line's add
        ASSERT_TRUE(store->importRecord(line(c.given, "Food", std::nullopt, at(2024, 1, 2))));
        store->commitImportContext();
        ASSERT_TRUE(store->save());
        expected.insert(expected.end(), {c.stored, c.stored});
        EXPECT_EQ(storedSums(), expected);
    }
    // An edit rounds too, and a zero is stored as +0, not -0.
    const auto records = all();
    ASSERT_TRUE(store->updateRecord(records.front().id, {-0.001, food, std::nullopt, std::nullopt, at(2024, 1, 3)}));
    const auto sums = storedSums();
    EXPECT_EQ(std::count(sums.begin(), sums.end(), 0.0), 5);
    for (const double sum : sums) EXPECT_FALSE(sum == 0 && std::signbit(sum));
}

// Imported entries are written in batches: a count that is not a whole number of batches, seen
// inside the bulk change before any write, and an entry the file refuses in the first batch or
// in the last (written only by the final save) fails the whole import.
TEST_F(ImportTest, EntriesWrittenInBatchesAreAllSavedOrNoneAre) {
    const Category food = category("Food");
    add(-1, food, at(2024, 1, 1), "kept");
    constexpr int kCount = 150;
    auto importAll = [&](int refused) {
        if (!store->openImportContext()) return false;
        for (int i = 1; i <= kCount; ++i) {
            PlainRecordData data{i == refused ? -999.0 : -i - 1.0, "Food", std::nullopt,
                                 i % 2 ? std::optional<std::string>("Caf\u00e9 " + std::to_string(i)) : std::nullopt,
                                 at(2024, 2 + i % 3, 1 + i % 28)};
            if (!store->importRecord(data)) return false;
        }
        store->commitImportContext();
        return bool(store->save());
    };
    {
        SQLite::Database file((folder / "newPurso.sqlite").string(), SQLite::OPEN_READWRITE);
        file.exec("CREATE TRIGGER Refused BEFORE INSERT ON Record WHEN NEW.sum = -999 BEGIN "
                  "SELECT RAISE(ABORT, 'refused'); END");
    }
    for (int refused : {10, 140}) {
        EXPECT_FALSE(importAll(refused)) << refused;
        store->abandonImportContext();
        EXPECT_EQ(all().size(), 1u) << refused;
        EXPECT_EQ(ok(store->months()).size(), 1u) << refused;
    }

    ASSERT_TRUE(store->openImportContext());
    ASSERT_TRUE(store->importRecord({-2, "Food", std::nullopt, std::nullopt, at(2024, 1, 2)}));
    EXPECT_EQ(store->allRecords().value()->size(), 2u);  // the pending entry, read in the change
    store->abandonImportContext();
    ASSERT_TRUE(importAll(0));
    reopen();
    EXPECT_EQ(all().size(), kCount + 1u);
    int counted = 0;
    for (const auto& month : ok(store->months())) counted += month.recordCount;
    EXPECT_EQ(counted, kCount + 1);
    EXPECT_EQ(ok(store->searchRecords("CAFE 14")).size(), 5u);  // 141, 143, 145, 147, 149
}

TEST_F(ImportTest, AReplaceThatDoesNotReachItsSaveChangesNothing) {
    const Category food = category("Food");
    add(-1, food, at(2024, 1, 1));
    add(-2, food, at(2024, 2, 1));

    // Abandoned: the removal and the new entries are dropped.
    ASSERT_TRUE(store->removeAllRecords());
    EXPECT_TRUE(store->allRecords().value()->empty());
    ASSERT_TRUE(store->openImportContext());
    EXPECT_TRUE(store->importRecord(line(-9, "Other", std::nullopt, at(2024, 5, 1))));
    store->abandonImportContext();
    EXPECT_EQ(all().size(), 2u);
    EXPECT_EQ(store->months().value().size(), 2u);
    // Bucket counting is back in force after the rollback.
    add(-3, food, at(2024, 2, 2));
    EXPECT_EQ(store->months().value()[0].recordCount, 2);

    // Interrupted (the process ends before the save): the file still holds the old journal.
    ASSERT_TRUE(store->removeAllRecords());
    ASSERT_TRUE(store->openImportContext());
    EXPECT_TRUE(store->importRecord(line(-9, "Other", std::nullopt, at(2024, 5, 1))));
    reopen();
    EXPECT_EQ(all().size(), 3u);
    EXPECT_FALSE(findCategory("Other"));

    // Completed: exactly the new entries.
    ASSERT_TRUE(store->removeAllRecords());
    ASSERT_TRUE(store->openImportContext());
    EXPECT_TRUE(store->importRecord(line(-9, "Other", std::nullopt, at(2024, 5, 1))));
    store->commitImportContext();
    ASSERT_TRUE(store->save());
    reopen();
    const auto records = all();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].data.amount, -9);
    EXPECT_EQ(store->months().value().size(), 1u);
    EXPECT_EQ(store->months().value()[0].recordCount, 1);
    EXPECT_TRUE(findCategory("Food"));  // categories stay
}

// Search answers what a look at every entry's folded note answers, whatever changed the
// journal last: texts shorter than the index's three characters, case and accents, quotes.
TEST_F(ImportTest, SearchStaysExactThroughEveryKindOfChange) {
    const std::vector<std::string> texts = {"a",   "\u00e9",  "ca",     "CAF",     "caf\u00e9 au", "\"q\"", "\u0430\u043d\u043d",
                                            "br\u00fbl\u00e9e", "e b",  "zzz",    "lait x"};
    auto expectExact = [&](const char* after) {
        const auto everything = all();
        for (const auto& text : texts) {
            std::vector<std::int64_t> expected;
            for (const auto& r : everything)
                if (r.data.note && containsFolded(foldedForSearch(*r.data.note), foldedForSearch(text)))
                    expected.push_back(r.id.row());
            std::vector<std::int64_t> found;
            for (const auto& r : ok(store->searchRecords(text))) found.push_back(r.id.row());
            EXPECT_EQ(found, expected) << "'" << text << "' after " << after;
        }
    };
    const Category food = category("Food");
    const Category other = category("Other");
    add(-1, food, at(2024, 1, 1), "Caf\u00e9 au lait");
    add(-2, food, at(2024, 1, 2), "CR\u00c8ME BR\u00dbL\u00c9E");
    add(-3, food, at(2024, 1, 3), "a \"quoted\" word");
    add(-4, food, at(2024, 1, 4));
    expectExact("adding");
    auto records = all();
    ASSERT_TRUE(store->updateRecord(records[3].id, {-1, food, std::nullopt, std::string("\u0410\u043d\u043d\u0430"), at(2024, 1, 1)}));
    ASSERT_TRUE(store->updateRecord(records[0].id, {-4, food, std::nullopt, std::string("lait x"), at(2024, 1, 4)}));
    ASSERT_TRUE(store->updateRecord(records[1].id, {-3, food, std::nullopt, std::nullopt, at(2024, 1, 3)}));
    expectExact("updating");
    ASSERT_TRUE(store->deleteRecord(records[2].id));
    expectExact("deleting");
    ASSERT_TRUE(store->openImportContext());
    ASSERT_TRUE(store->importRecord({-5, "Food", std::nullopt, std::string("zzz caf\u00e9"), at(2024, 2, 1)}));
    ASSERT_TRUE(store->importRecord({-6, "Other", std::nullopt, std::nullopt, at(2024, 2, 2)}));
    ASSERT_TRUE(store->save());
    expectExact("an import");
    ASSERT_TRUE(store->applyBatchChange(other.id, std::nullopt, all()).value_or(StorageDone{}));
    expectExact("a batch change");
    ASSERT_TRUE(store->removeAllRecords());
    ASSERT_TRUE(store->importRecord({-7, "Food", std::nullopt, std::string("a caf\u00e9 again"), at(2024, 3, 1)}));
    ASSERT_TRUE(store->save());
    expectExact("a replacement");
    EXPECT_EQ(ok(store->searchRecords("CAF")).size(), 1u);
}

}  // namespace
}  // namespace purso::testing

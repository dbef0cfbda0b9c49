// The journal's history: every kind of change taken back and reapplied exactly, refusals when
// later changes contradict, the history across connections and restarts, and its limits.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#include "storage/StoreSchema.h"
#include "support/StoreInFolder.h"
#include "StoreFixture.h"

namespace purso::testing {
namespace {

using Kind = JournalStep::Kind;
using Reason = HistoryRefusal::Reason;

// The journal as a user and its identifiers see it: entries (with their buckets as dates and
// their stamps), categories, subcategories, the buckets' counts, and whether the notes' index
// agrees with the entries. Bucket rows are made again where an undo needs them, so their
// identifiers are not part of it.
std::string journal(const std::filesystem::path& file) {
    // The file is read through a connection of its own, so the snapshot shows what is stored and
    // not what the store holds in memory. It opens read-write because the index check at the end
    // is written as an INSERT, which a read-only connection would refuse.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::string out;
    // Appends one line per row with columns split by "|". A null is written as NULL, so a missing
    // note and an empty one give different text. Errors go into the text too instead of stopping
    // the snapshot, so a failure shows up when two snapshots are compared.
    auto run = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            out += std::string("error: ") + sqlite3_errmsg(db) + "\n";
            return;
        }
        int status;
        // The status outlives the loop, since it tells whether the rows ran out (SQLITE_DONE) or
        // stepping failed halfway. For the index check, which returns no rows, it is the sole sign
        // of the outcome.
        while ((status = sqlite3_step(s)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* text = sqlite3_column_text(s, c);
                out += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            out += '\n';
        }
        if (status != SQLITE_DONE) out += std::string("error: ") + sqlite3_errmsg(db) + "\n";
        sqlite3_finalize(s);
    };
    out += "[entries]\n";
    // Left joins keep an entry whose day or month row is missing: it appears with NULL dates
    // instead of dropping out. The stamp r.step is part of the text, so an undo has to put back
    // the earlier stamp as well as the visible values.
    run("SELECT r.id, r.sum, r.date, r.note, r.noteFolded, r.toCategory, r.toSubcategory, d.year, d.month, d.day, "
        "m.year, m.month, r.step FROM Record r LEFT JOIN Day d ON d.id = r.toDay LEFT JOIN Month m ON m.id = r.toMonth "
        "ORDER BY r.id");
    out += "[categories]\n";
    run("SELECT * FROM Category ORDER BY id");
    out += "[subcategories]\n";
    run("SELECT * FROM Subcategory ORDER BY id");
    out += "[days]\n";
    // Sorted by date and without identifiers, so a bucket that was removed and made again compares
    // equal as long as its date and count match.
    run("SELECT year, month, day, recordCount FROM Day ORDER BY year, month, day");
    out += "[months]\n";
    run("SELECT year, month, recordCount FROM Month ORDER BY year, month");
    out += "[notes index]\n";
    // FTS5 takes commands as inserts into the column named after the table. With rank 1 the check
    // also compares the index with the content it was built from. Agreement adds nothing under the
    // heading; a mismatch fails the statement and leaves its error there.
    run("INSERT INTO RecordNoteIndex(RecordNoteIndex, rank) VALUES('integrity-check', 1)");
    sqlite3_close(db);
    return out;
}

// The fixture behind these tests. The using declarations make the inherited members public,
// because the changes in kChanges are lambdas outside the class and reach them through a History
// reference. SetUp leaves five entries, and itself makes ten steps of history.
class History : public StoreTest {
public:
    using StoreTest::store;
    using StoreTest::ok;
    // Food (with Bakery), Salary, Travel (with Hotel); entries over two months, one in Salary
    // filed under Bakery (the journal allows it), notes on some.
    void SetUp() override {
        // The order matters to the tests: the Travel entry of -90 is added last, so its step is
        // the newest and is what an undo without an identifier takes back first.
        StoreTest::SetUp();
        food = category("Food");
        salary = category("Salary");
        travel = category("Travel");
        bakery = subcategory(food, "Bakery");
        hotel = subcategory(travel, "Hotel");
        add(-3.5, food, at(2024, 2, 1), std::string("Croissant"), bakery);
        add(-12.5, food, at(2024, 2, 1, 18));
        add(-40, food, at(2024, 3, 2), std::string("Market"));
        add(2500, salary, at(2024, 3, 1), std::nullopt, bakery);
        add(-90, travel, at(2024, 3, 5), std::string("Night"), hotel);
    }

    // Returns the snapshot of the journal file at this moment, not a time.
    std::string now() { return journal(folder / "newPurso.sqlite"); }
    // Finds an entry by its exact amount and returns a copy that can be edited and handed to
    // updateRecord. This relies on amounts being distinct within a test, as the first match wins;
    // a missing amount throws, which some tests use as a check of presence.
    Record entry(double amount) {
        for (auto& r : all())
            if (r.data.amount == amount) return r;
        throw std::runtime_error("no such entry");
    }
    // An import line names its category and subcategory as text, not by identifier. The fixed note
    // "imported" is what the large replace later searches for.
    PlainRecordData line(double amount, std::string category, std::optional<std::string> sub, TimeStamp date) {
        PlainRecordData data;
        data.amount = amount;
        data.category = std::move(category);
        data.subcategory = std::move(sub);
        data.date = date;
        data.note = std::string("imported");
        return data;
    }
    // Runs a whole import: open the context, optionally clear the entries, bring in four lines,
    // describe, commit and save. A false from opening, clearing or importing ends it early;
    // otherwise the result of the save decides. Without a kind the step is left undescribed, so
    // the store has to work out a kind by itself.
    bool import(bool replace, std::optional<Kind> kind = std::nullopt) {
        if (!store->openImportContext()) return false;
        if (replace && !store->removeAllRecords()) return false;
        // Gives -1 Books, -2 Food, -3 Books and -4 Food, dated 1 to 4 April 2024, with the
        // subcategory Paper on the last alone. The import thus mixes a category the fixture has
        // with names it lacks.
        for (int i = 0; i < 4; ++i)
            if (!store->importRecord(line(-1 - i, i % 2 ? "Food" : "Books", i == 3 ? std::optional<std::string>("Paper") : std::nullopt,
                                          at(2024, 4, 1 + i))))
                return false;
        if (kind) store->describeBulkChange(*kind, "april.csv");
        store->commitImportContext();
        return store->save().has_value();
    }

    Category food, salary, travel;
    Subcategory bakery, hotel;
};

// One change to try. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The change returns whether it succeeded, and the count is the
// number of entries the step should report, 0 for changes to names alone.
struct ChangeCase {
    const char* name;
    std::function<bool(History&)> change;
    Kind kind;
    std::int64_t count;
};

class EveryChange : public History, public ::testing::WithParamInterface<ChangeCase> {};

// Each change made, taken back (the journal exactly as before), reapplied (exactly as after), and
// once more: a step's history survives its own undo and redo.
TEST_P(EveryChange, IsTakenBackAndReappliedExactly) {
    const auto& c = GetParam();
    const std::string before = now();
    ASSERT_TRUE(c.change(*this));
    const std::string after = now();
    // Without this, a change that did nothing would pass the comparisons below trivially.
    ASSERT_NE(before, after);
    // The history lists the newest step first, so the front is the change just made.
    const auto latest = ok(store->history()).front();
    EXPECT_EQ(latest.kind, c.kind);
    EXPECT_EQ(latest.count, c.count);
    EXPECT_FALSE(latest.undone);
    const std::size_t entriesAfter = all().size();
    // The second round starts from a reapplied step, so it fails if the redo lost anything the
    // next undo needs.
    for (int round = 0; round < 2; ++round) {
        const auto undone = store->undo();
        ASSERT_TRUE(undone) << static_cast<int>(undone.error().reason);
        ASSERT_EQ(undone->size(), 1u);
        EXPECT_EQ(undone->front().id, latest.id);
        EXPECT_TRUE(undone->front().undone);
        EXPECT_EQ(now(), before);
        EXPECT_EQ(all().size(), 5u) << "lists read again agree (the caches were dropped)";
        ASSERT_TRUE(store->redo());
        EXPECT_EQ(now(), after);
        EXPECT_EQ(all().size(), entriesAfter);
    }
}

// The counts follow from SetUp. 1 February holds -3.5 and -12.5, so deleting that day counts 2;
// March holds -40, 2500 and -90, so 3. Food has three entries, which gives 3 for its deletion and
// for the batch change. Travel has one to merge. Bakery counts 2, because the Salary entry of 2500
// is filed under it as well as -3.5. An import counts the four entries it brings, not those it
// removes.
const ChangeCase kChanges[] = {
        {"addEntry", [](History& t) { return t.store->addRecord({-7, t.food, std::nullopt, std::nullopt, at(2024, 5, 1)}).has_value(); },
         Kind::addEntry, 1},
        {"editEntryToAnotherDayCategoryAndNote",
         [](History& t) {
             // Date, category, subcategory and note change in a single update, so one undo must
             // restore them together, along with the counts of both the old and the new buckets.
             auto r = t.entry(-3.5);
             r.data.date = at(2024, 6, 9);
             r.data.category = t.travel;
             r.data.subcategory = t.hotel;
             r.data.note = "Moved";
             return t.store->updateRecord(r.id, r.data).has_value();
         },
         Kind::editEntry, 1},
        {"deleteTheLastEntryOfADay", [](History& t) { return t.store->deleteRecord(t.entry(-90).id).has_value(); },
         Kind::deleteEntry, 1},
        {"deleteDay", [](History& t) { return t.store->deleteDay(t.entry(-12.5).day->id).has_value(); },
         Kind::deleteDay, 2},
        {"deleteMonth", [](History& t) { return t.store->deleteMonth(t.entry(-40).month->id).has_value(); },
         Kind::deleteMonth, 3},
        {"createCategory", [](History& t) { return t.store->createCategory("Gifts").has_value(); }, Kind::createCategory, 0},
        {"renameCategory", [](History& t) { return t.store->renameCategory(t.food.id, "Groceries").has_value(); },
         Kind::renameCategory, 0},
        {"deleteCategoryWithEntriesAndSubcategories",
         [](History& t) { return t.store->deleteCategory(t.food.id).has_value(); }, Kind::deleteCategory, 3},
        {"mergeCategory",
         [](History& t) { return t.store->mergeCategory(t.travel.id, t.food.id).has_value(); }, Kind::mergeCategories, 1},
        {"createSubcategory", [](History& t) { return t.store->createSubcategory("Tea", t.food.id).has_value(); },
         Kind::createSubcategory, 0},
        {"renameSubcategory", [](History& t) { return t.store->renameSubcategory(t.bakery.id, "Bread").has_value(); },
         Kind::renameSubcategory, 0},
        {"deleteSubcategoryWithEntries",
         [](History& t) { return t.store->deleteSubcategory(t.bakery.id).has_value(); }, Kind::deleteSubcategory, 2},
        {"batchChange",
         [](History& t) {
             // The records are chosen first and then passed to the change: Food with any
             // subcategory and no further limits.
             auto records = t.store->batchRecords({t.food.id, SubcategoryChoice::any(), std::nullopt, std::nullopt});
             auto done = t.store->applyBatchChange(t.travel.id, t.hotel.id, records.value());
             // Two conditions: the call must not have failed, and the value it returned must be
             // true.
             return done && *done;
         },
         Kind::batchChange, 3},
        {"importAddingCategoriesAndSubcategories", [](History& t) { return t.import(false, Kind::importAdd); },
         Kind::importAdd, 4},
        {"importReplace", [](History& t) { return t.import(true, Kind::importReplace); },
         Kind::importReplace, 4},
        {"restore", [](History& t) { return t.import(true, Kind::restore); }, Kind::restore, 4},
        {"undescribedBulkChangeThatRemovedEverything",
         [](History& t) { return t.import(true); }, Kind::importReplace, 4},
};

INSTANTIATE_TEST_SUITE_P(History, EveryChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A step of many entries is taken back as a bulk change is made (no per-entry triggers): the
// buckets' counts and the notes' index must come out exactly as the triggers keep them.
TEST_F(History, ALargeReplaceIsTakenBackAndReappliedExactly) {
    const std::string before = now();
    ASSERT_TRUE(store->openImportContext());
    ASSERT_TRUE(store->removeAllRecords());
    for (int i = 0; i < 25000; ++i) {
        // The remainders vary the fields independently: amounts from -1 to -97, one in three under
        // Books, one in five with the subcategory Paper. Days stop at 28, so the date exists in
        // February too.
        auto data = line(-1 - i % 97, i % 3 ? "Food" : "Books", i % 5 ? std::nullopt : std::optional<std::string>("Paper"),
                         at(2023, 1 + i % 12, 1 + i % 28, i % 24));
        // Every fourth entry loses its note, 6250 of the 25000, so the index has to cope with
        // entries that have none.
        if (i % 4 == 0) data.note.reset();
        ASSERT_TRUE(store->importRecord(data));
    }
    store->describeBulkChange(Kind::importReplace, "large.csv");
    store->commitImportContext();
    ASSERT_TRUE(store->save());
    const std::string after = now();
    ASSERT_TRUE(store->undo());
    EXPECT_EQ(now(), before);
    // The fixture's Croissant note must be found again after the undo, and by its lower-case form.
    EXPECT_EQ(store->searchRecords("croissant").value().size(), 1u);
    ASSERT_TRUE(store->redo());
    EXPECT_EQ(now(), after);
    // 25000 entries less the 6250 without a note.
    EXPECT_EQ(store->searchRecords("imported").value().size(), 18750u);
}

// A replace sets the entries aside whole: identifiers stay unique across the swaps, a later entry
// makes its undo a later change, and the entries set aside go when the step is pruned.
TEST_F(History, AReplaceKeepsIdentifiersUniqueRefusesLaterChangesAndIsPrunedWhole) {
    // Highest identifier among the entries now in the journal, or 0 when there are none. Entries
    // set aside do not count, so it can fall after an undo.
    auto highestId = [&] {
        std::int64_t highest = 0;
        for (const auto& r : all()) highest = std::max(highest, r.id.row());
        return highest;
    };
    // Counts the tables holding entries set aside, by the beginning of their name, over a separate
    // read-only connection.
    auto heldTables = [&] {
        SQLite::Database db((folder / "newPurso.sqlite").string(), SQLite::OPEN_READONLY);
        return db.execAndGet("SELECT count(*) FROM sqlite_master WHERE name LIKE 'Held%'").getInt();
    };
    const auto before = highestId();
    ASSERT_TRUE(import(true, Kind::importReplace));
    const auto replace = ok(store->history()).front();
    const auto replaced = highestId();
    EXPECT_GT(replaced, before);
    // Books came with the import, so it is looked up by name. This entry is the later change that
    // stands in the way of undoing the replace.
    add(-6, *findCategory("Books"), at(2024, 8, 1));
    const auto later = ok(store->history()).front();
    EXPECT_GT(later.id, replace.id);
    EXPECT_GT(highestId(), replaced);
    auto refused = store->undo(replace.id);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, Reason::laterChanges);
    ASSERT_EQ(refused.error().later.size(), 1u);
    // With true as the second argument the later steps are taken back too: the -6 entry and the
    // replace, hence two steps and the five entries of SetUp.
    const auto both = store->undo(replace.id, true);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->size(), 2u);
    EXPECT_EQ(all().size(), 5u);
    EXPECT_EQ(heldTables(), 3) << "what the replace brought, set aside for its redo";
    add(-7, food, at(2024, 8, 2));
    // If the replace ended at identifier 9, the -6 entry received at least 10. That entry is gone
    // by now, yet the new one must still get more than 10.
    EXPECT_GT(highestId(), replaced + 1) << "an identifier the replace gave is never given again";
    // The redo is refused now (an entry was added since), and the step goes with the history.
    EXPECT_EQ(store->redo(replace.id).error().reason, Reason::laterChanges);
    store.reset();
    StoreOptions options;
    // With room for one step, opening the store keeps the newest, the -7 entry, and prunes the
    // undone replace together with its tables. The entries themselves stay: five from SetUp and
    // this one.
    options.history.steps = 1;
    store = SqliteStore::open(folder / "newPurso.sqlite", queue, options).value();
    EXPECT_EQ(ok(store->history()).size(), 1u);
    EXPECT_EQ(heldTables(), 0);
    EXPECT_EQ(all().size(), 6u);
}

TEST_F(History, StepsAreDescribed) {
    ASSERT_TRUE(store->deleteRecord(entry(-3.5).id));
    auto step = ok(store->history()).front();
    EXPECT_EQ(step.amount, -3.5);
    EXPECT_EQ(step.subject, "Food: Bakery");
    ASSERT_TRUE(store->renameCategory(travel.id, "Trips"));
    step = ok(store->history()).front();
    // A rename keeps the old name as its subject and the new one as its detail.
    EXPECT_EQ(step.subject, "Travel");
    EXPECT_EQ(step.detail, "Trips");
    ASSERT_TRUE(import(true, Kind::importReplace));
    step = ok(store->history()).front();
    EXPECT_EQ(step.subject, "april.csv");
    EXPECT_EQ(step.count, 4);
    // No origin was set in the options, so the step carries the name of the running program.
    EXPECT_EQ(step.origin, program_invocation_short_name);
    // The command line's one entry through the import path is an entry added.
    ASSERT_TRUE(store->openImportContext());
    // No bulk description is given here, so kind, amount and subject have to come from the entry
    // itself.
    ASSERT_TRUE(store->importRecord(line(-4.25, "Food", std::string("Bakery"), at(2024, 7, 1))));
    ASSERT_TRUE(store->save());
    step = ok(store->history()).front();
    EXPECT_EQ(step.kind, Kind::addEntry);
    EXPECT_EQ(step.amount, -4.25);
    EXPECT_EQ(step.subject, "Food: Bakery");
}

TEST_F(History, LaterChangesRefuseAnUndoUnlessTakenBackToo) {
    const std::string beforeBatch = now();
    auto records = ok(store->batchRecords({food.id, SubcategoryChoice::any(), std::nullopt, std::nullopt}));
    ASSERT_TRUE(*store->applyBatchChange(travel.id, std::nullopt, records));
    const auto batch = ok(store->history()).front();
    // Read after the batch, so its data already has Travel as category. A copy taken earlier would
    // move the entry back to Food when saved.
    auto moved = entry(-40);
    moved.data.note = "Edited after the move";
    ASSERT_TRUE(store->updateRecord(moved.id, moved.data));
    const auto edit = ok(store->history()).front();
    const std::string afterEdit = now();

    const auto refused = store->undo(batch.id);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, Reason::laterChanges);
    ASSERT_EQ(refused.error().later.size(), 1u);
    EXPECT_EQ(refused.error().later.front().id, edit.id);
    EXPECT_EQ(now(), afterEdit) << "a refused undo changes nothing";

    // The third argument asks for a dry run: it returns the steps that would be taken back but
    // leaves the journal alone.
    const auto dry = store->undo(batch.id, true, true);
    ASSERT_TRUE(dry);
    ASSERT_EQ(dry->size(), 2u);
    EXPECT_EQ(now(), afterEdit) << "a dry run changes nothing";

    const auto both = store->undo(batch.id, true);
    ASSERT_TRUE(both);
    ASSERT_EQ(both->size(), 2u);
    // Newest first: the edit was made on top of the batch, so it has to come off before it.
    EXPECT_EQ((*both)[0].id, edit.id);
    EXPECT_EQ((*both)[1].id, batch.id);
    EXPECT_EQ(now(), beforeBatch);

    // Reapplying the batch and then the edit comes back to where it was.
    ASSERT_TRUE(store->redo(batch.id));
    ASSERT_TRUE(store->redo(edit.id));
    EXPECT_EQ(now(), afterEdit);
}

TEST_F(History, AnUndoNeverLeavesEntriesWithoutTheirCategory) {
    // A category made, then an entry filed in it: taking back the category alone is refused.
    ASSERT_TRUE(store->createCategory("Gifts"));
    const auto made = ok(store->history()).front();
    add(-5, *findCategory("Gifts"), at(2024, 5, 5));
    auto refused = store->undo(made.id);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, Reason::laterChanges);

    // A category deleted and a new one of its name made: its return would make two.
    ASSERT_TRUE(store->deleteCategory(salary.id));
    const auto deleted = ok(store->history()).front();
    // The name is what clashes here, not an entry, and the refusal still gives laterChanges as its
    // reason.
    ASSERT_TRUE(store->createCategory("Salary"));
    const std::string before = now();
    refused = store->undo(deleted.id);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().reason, Reason::laterChanges);
    EXPECT_EQ(now(), before);
}

TEST_F(History, UnrelatedStepsAreTakenBackInAnyOrder) {
    ASSERT_TRUE(store->addRecord({-1, food, std::nullopt, std::nullopt, at(2024, 5, 1)}));
    const auto first = ok(store->history()).front();
    // Both entries fall on the same day, so they share a day and a month bucket. That must not
    // count as a contradiction: the first can go while the second stays, leaving 5 + 2 - 1 = 6
    // entries.
    ASSERT_TRUE(store->addRecord({-2, travel, std::nullopt, std::nullopt, at(2024, 5, 1)}));
    const auto undone = store->undo(first.id);
    ASSERT_TRUE(undone);
    EXPECT_EQ(all().size(), 6u);
    EXPECT_NO_THROW(entry(-2));
}

TEST_F(History, RefusalsSayWhy) {
    // A new file has no steps at all, while the fixture's store has steps but none undone; a redo
    // gives the same reason in both cases.
    auto fresh = SqliteStore::open(folder / "other.sqlite", queue).value();
    EXPECT_EQ(fresh->undo().error().reason, Reason::nothingToUndo);
    EXPECT_EQ(fresh->redo().error().reason, Reason::nothingToRedo);
    EXPECT_EQ(store->redo().error().reason, Reason::nothingToRedo);
    EXPECT_EQ(store->undo(987654).error().reason, Reason::unknownStep);
    const auto latest = ok(store->history()).front();
    ASSERT_TRUE(store->undo(latest.id));
    // A step named by its identifier must be in the right state: a second undo and a second redo
    // are refused, each with its own reason.
    EXPECT_EQ(store->undo(latest.id).error().reason, Reason::alreadyUndone);
    ASSERT_TRUE(store->redo(latest.id));
    EXPECT_EQ(store->redo(latest.id).error().reason, Reason::notUndone);
}

TEST_F(History, AnotherConnectionUndoesWhatThisOneMadeAndNeverCountsItAsItsOwn) {
    std::vector<JournalStep> told;
    // The observer is told of steps as they are made; the list shows that undoing one does not add
    // another.
    store->observeSteps([&](const JournalStep& step) { told.push_back(step); });
    ASSERT_TRUE(store->addRecord({-8, food, std::nullopt, std::nullopt, at(2024, 5, 1)}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(store->lastStepMadeHere()->id, told.front().id);

    StoreOptions options;
    options.origin = "purso-cli";
    auto other = SqliteStore::open(folder / "newPurso.sqlite", queue, options).value();
    // The file already holds steps, but this connection has made none of them, so it has nothing
    // to call its own.
    EXPECT_FALSE(other->lastStepMadeHere());
    const auto undone = other->undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->front().id, told.front().id);
    EXPECT_EQ(all().size(), 5u) << "this connection sees the other's undo";
    // The other connection did the undo, so the flag must reflect the file and not what was
    // remembered when the step was made.
    EXPECT_TRUE(store->lastStepMadeHere()->undone);
    EXPECT_EQ(told.size(), 1u) << "undo and redo are not steps made";
    ASSERT_TRUE(other->createCategory("Gifts"));
    EXPECT_EQ(ok(store->history()).front().origin, "purso-cli");
    // The newest step in the file is now the other connection's category, yet the last one made
    // here is still the entry.
    EXPECT_EQ(store->lastStepMadeHere()->id, told.front().id);
}

TEST_F(History, KeepsItsLimitsAcrossRestarts) {
    const auto stepsBefore = ok(store->history()).size();
    EXPECT_EQ(stepsBefore, 10u);  // 3 categories, 2 subcategories, 5 entries
    store.reset();
    StoreOptions options;
    // Opening with a limit of 4 drops the six oldest steps and keeps those of the last four
    // entries added.
    options.history.steps = 4;
    store = SqliteStore::open(folder / "newPurso.sqlite", queue, options).value();
    auto kept = ok(store->history());
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept.front().kind, Kind::addEntry);
    ASSERT_TRUE(store->undo());
    // Pruning removes steps, not entries: all five were still there, and the undo took back the
    // -90 one.
    EXPECT_EQ(all().size(), 4u);

    store.reset();
    // The limit is raised well above the number of steps left, so age alone can empty the history
    // on this opening.
    options.history.steps = 200;
    options.now = [] { return at(2030, 1, 1); };
    store = SqliteStore::open(folder / "newPurso.sqlite", queue, options).value();
    EXPECT_TRUE(ok(store->history()).empty()) << "older than 30 days";
    EXPECT_EQ(store->undo().error().reason, Reason::nothingToUndo);
    EXPECT_EQ(all().size(), 4u);
}

TEST_F(History, AnEarlierJournalIsUpgradedAndItsRowsCanBeChangedAndTakenBack) {
    // The store lets go of the file before another connection changes its tables, and that
    // connection is closed by the end of its block before the store opens again.
    store.reset();
    {
        SQLite::Database db((folder / "newPurso.sqlite").string(), SQLite::OPEN_READWRITE);
        // What schema 3 held: no history and no stamps.
        db.exec("DROP TABLE Step; DROP TABLE StepRecord; DROP TABLE StepName; ALTER TABLE Record DROP COLUMN step; "
                "ALTER TABLE Category DROP COLUMN step; ALTER TABLE Subcategory DROP COLUMN step; PRAGMA user_version = 3");
    }
    reopen();
    // Taken after the upgrade, because the snapshot reads the stamp column that was just dropped
    // and is back only once the store has been reopened.
    const std::string before = now();
    // Food takes three entries and Bakery with it. These rows predate the history and have no step
    // that made them, yet the undo must still restore them exactly.
    ASSERT_TRUE(store->deleteCategory(food.id));
    ASSERT_TRUE(store->undo());
    EXPECT_EQ(now(), before);
}

}  // namespace
}  // namespace purso::testing

// A store change killed at any moment of its file work leaves the journal exactly as it was
// before the change or exactly as after it, and no file of its own behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "model/DateFunctions.h"
#include "storage/SqliteStore.h"
#include "support/KillSwitch.h"
#include "support/ManualQueue.h"
#include "support/StoreInFolder.h"
#include "support/TableDump.h"
#include "support/TempFolder.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;
using killswitch::runChild;

Category named(SqliteStore& store, const std::string& name) {
    for (const auto& c : store.categories().value_or(std::vector<Category>{}))
        if (c.data.name == name) return c;
    return {};
}

std::set<std::string> fileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.insert(item.path().filename().string());
    return names;
}

class StoreKill : public ::testing::Test {
protected:
    // A small journal: three categories, one with a subcategory, a dozen entries over two months.
    void SetUp() override {
        fs::create_directories(base());
        ManualQueue queue;
        auto store = openStoreIn(base(), queue, fixedClockOptions());
        ASSERT_TRUE(store);
        for (const char* name : {"Food", "Salary", "Travel"}) ASSERT_TRUE(store->createCategory(name));
        const Category food = named(*store, "Food"), salary = named(*store, "Salary");
        ASSERT_TRUE(store->createSubcategory("Bakery", food.id));
        const Subcategory bakery = store->subcategories(food.id)->front();
        for (int i = 0; i < 12; ++i) {
            const auto when = *makeTimeStamp(2024, 2 + i % 2, 1 + i, 8 + i, 0, 0);
            ASSERT_TRUE(store->addRecord({-1.25 * (i + 1), food, i % 3 ? std::optional(bakery) : std::nullopt,
                                          std::string("entry ") + std::to_string(i), when}));
        }
        ASSERT_TRUE(store->addRecord({2500, salary, std::nullopt, std::nullopt, *makeTimeStamp(2024, 3, 1, 9, 0, 0)}));
    }

    fs::path base() const { return root / "base"; }

    fs::path copyOfBase(const std::string& name) {
        const fs::path folder = root / name;
        fs::remove_all(folder);
        fs::copy(base(), folder, fs::copy_options::recursive);
        return folder;
    }

    // The journal as the next start finds it: opened (which recovers an interrupted change) and
    // closed again, then dumped.
    static std::string journalAfterRestart(const fs::path& folder) {
        {
            ManualQueue queue;
            auto store = openStoreIn(folder, queue, fixedClockOptions());
            if (!store) return "the store does not open";
        }
        return dumpTables(folder / kStoreFileName);
    }

    // Runs the change whole once, then killed at a few dozen of its file steps; each time the
    // journal must be the one from before or the one from after, and the folder as after a clean run.
    void expectAllOrNothing(const std::function<bool(SqliteStore&)>& change) {
        auto operation = [&](const fs::path& folder) {
            return [folder, &change](long armWith) {
                ManualQueue queue;
                auto store = openStoreIn(folder, queue, fixedClockOptions());
                if (!store) return false;
                killswitch::arm(armWith);
                const bool done = change(*store);
                store.reset();  // closing writes too: a checkpoint
                return done;
            };
        };
        const std::string before = journalAfterRestart(copyOfBase("before"));

        const fs::path whole = copyOfBase("whole");
        const auto run = runChild(0, operation(whole));
        ASSERT_TRUE(run.succeeded) << "status " << run.rawStatus;
        ASSERT_GT(run.steps, 0);
        const std::string after = journalAfterRestart(whole);
        ASSERT_NE(after, before) << "the change changes the journal";
        const auto cleanFiles = fileNames(whole);
        bool sawBefore = false, sawAfter = false;

        for (const long k : killswitch::killPoints(run.steps, 30, 20240305)) {
            const fs::path folder = copyOfBase("killed-" + std::to_string(k));
            const auto killed = runChild(k, operation(folder));
            ASSERT_TRUE(killed.killed) << "step " << k << " of " << run.steps << ", status " << killed.rawStatus;
            const std::string left = journalAfterRestart(folder);
            sawBefore = sawBefore || left == before;
            sawAfter = sawAfter || left == after;
            EXPECT_TRUE(left == before || left == after) << "killed before step " << k << " of " << run.steps
                                                         << ", the journal is:\n" << left;
            EXPECT_EQ(fileNames(folder), cleanFiles) << "killed before step " << k << " of " << run.steps;
            fs::remove_all(folder);
        }
        EXPECT_TRUE(sawBefore && sawAfter) << "the kills fall both before and after the commit";
    }

    TempFolder root;
};

TEST_F(StoreKill, BatchChangeIsWholeOrAbsent) {
    expectAllOrNothing([](SqliteStore& store) {
        const Category food = named(store, "Food"), travel = named(store, "Travel");
        const auto records = store.batchRecords({food.id, SubcategoryChoice::any(), std::nullopt, std::nullopt});
        if (!records || records->empty()) return false;
        const auto changed = store.applyBatchChange(travel.id, std::nullopt, *records);
        return changed && *changed;
    });
}

TEST_F(StoreKill, CategoryDeletionIsWholeOrAbsent) {
    expectAllOrNothing([](SqliteStore& store) {
        return store.deleteCategory(named(store, "Food").id).has_value();
    });
}

// Undo and redo are changes like any other: killed anywhere, the journal and its history are
// exactly as before or exactly as after. Here they take back and reapply a category's deletion
// (entries, subcategory, category and buckets all at once).
TEST_F(StoreKill, UndoAndRedoAreWholeOrAbsent) {
    {
        ManualQueue queue;
        auto store = openStoreIn(base(), queue, fixedClockOptions());
        ASSERT_TRUE(store->deleteCategory(named(*store, "Food").id));
    }
    expectAllOrNothing([](SqliteStore& store) { return store.undo().has_value(); });
    {
        ManualQueue queue;
        auto store = openStoreIn(base(), queue, fixedClockOptions());
        ASSERT_TRUE(store->undo());
    }
    expectAllOrNothing([](SqliteStore& store) { return store.redo().has_value(); });
}

// A replace's undo and redo swap whole tables: killed anywhere, all or nothing as well.
TEST_F(StoreKill, UndoAndRedoOfAReplaceAreWholeOrAbsent) {
    {
        ManualQueue queue;
        auto store = openStoreIn(base(), queue, fixedClockOptions());
        ASSERT_TRUE(store->openImportContext());
        ASSERT_TRUE(store->removeAllRecords());
        PlainRecordData entry;
        entry.category = "Books";
        entry.subcategory = "Paper";
        for (int i = 0; i < 5; ++i) {
            entry.amount = -2.0 - i;
            entry.date = *makeTimeStamp(2024, 5, 1 + i, 9, 0, 0);
            entry.note = "bought " + std::to_string(i);
            ASSERT_TRUE(store->importRecord(entry));
        }
        store->describeBulkChange(JournalStep::Kind::importReplace, "books.csv");
        store->commitImportContext();
        ASSERT_TRUE(store->save());
    }
    expectAllOrNothing([](SqliteStore& store) { return store.undo().has_value(); });
    {
        ManualQueue queue;
        auto store = openStoreIn(base(), queue, fixedClockOptions());
        ASSERT_TRUE(store->undo());
    }
    expectAllOrNothing([](SqliteStore& store) { return store.redo().has_value(); });
}

}  // namespace
}  // namespace purso::testing

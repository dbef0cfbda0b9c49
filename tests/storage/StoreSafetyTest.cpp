// The store under other writers and other threads: a busy journal fails cleanly and the next
// change is still written; a bulk change on another thread never shares a connection; answers
// cached before another connection or process wrote are not served again.
#include <SQLiteCpp/SQLiteCpp.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include "storage/StoreFixture.h"
#include "storage/TextMatching.h"
#include "support/TableDump.h"

namespace purso::testing {
namespace {

using namespace std::chrono_literals;

class StoreSafetyTest : public StoreTest {
protected:
    std::filesystem::path file() const { return folder / "newPurso.sqlite"; }

    // The store again, waiting at most `timeout` for another writer's lock.
    void reopenWaiting(std::chrono::milliseconds timeout) {
        store.reset();
        auto opened = SqliteStore::open(file(), queue, StoreOptions{timeout});
        ASSERT_TRUE(opened) << opened.error().message;
        store = std::move(*opened);
    }

    PlainRecordData line(double amount, std::string category, TimeStamp date) {
        return {amount, std::move(category), std::nullopt, std::nullopt, date};
    }
};

TEST_F(StoreSafetyTest, ABusyJournalFailsEveryChangeCleanlyAndTheNextChangeIsWritten) {
    const Category food = category("Food");
    add(-1, food, at(2024, 1, 1));
    const Record first = all().front();
    reopenWaiting(20ms);
    const std::string before = dumpTables(file());

    SQLite::Database other(file().string(), SQLite::OPEN_READWRITE);
    other.exec("BEGIN IMMEDIATE");
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"openImportContext", [&] { return bool(store->openImportContext()); }},
        {"removeAllRecords", [&] { return bool(store->removeAllRecords()); }},
        {"addRecord", [&] { return bool(store->addRecord({-2, food, std::nullopt, std::nullopt, at(2024, 1, 2)})); }},
        {"createCategory", [&] { return bool(store->createCategory("Rent")); }},
        {"deleteRecord", [&] { return bool(store->deleteRecord(first.id)); }},
        {"applyBatchChange",
         [&] {
             auto done = store->applyBatchChange(food.id, std::nullopt, {first});
             return done && *done;
         }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.run()) << c.name;
        EXPECT_EQ(store->lastFailureReason(), StoreFailureReason::busy) << c.name;
    }
    EXPECT_FALSE(store->importRecord(line(-3, "Food", at(2024, 1, 3)))) << "no bulk change is open";
    other.exec("ROLLBACK");
    EXPECT_EQ(dumpTables(file()), before);

    // Nothing was left open: the next change and the next import reach the file.
    add(-4, food, at(2024, 1, 4));
    ASSERT_TRUE(store->openImportContext());
    ASSERT_TRUE(store->importRecord(line(-5, "Food", at(2024, 1, 5))));
    ASSERT_TRUE(store->save());
    reopen();
    EXPECT_EQ(all().size(), 3u);
    EXPECT_EQ(ok(store->months()).front().recordCount, 3);
}

// Whether the thread is asleep in a timed wait (SQLite's busy handler sleeps between attempts).
bool sleepsInATimedWait(pid_t thread) {
    std::ifstream syscall("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    syscall >> number;
    return number == SYS_nanosleep || number == SYS_clock_nanosleep;
}

// A change waits out another program's write lock for the busy timeout, as every writer does:
// one that began as a read (its look-ups) and then asked for the write lock was refused at once,
// without any wait, while another program was writing. The other writer here lets go only once
// the change is seen waiting for it.
TEST_F(StoreSafetyTest, ChangesWaitForAnotherWritersLockInsteadOfFailingAtOnce) {
    const Category food = category("Food");
    const Category gifts = category("Gifts");
    add(-1, food, at(2024, 1, 1));
    add(-2, food, at(2024, 1, 2));
    reopenWaiting(20s);
    const auto records = all();
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"applyBatchChange",
         [&] {
             auto done = store->applyBatchChange(gifts.id, std::nullopt, {records[0]});
             return done && *done;
         }},
        {"addRecord", [&] { return bool(store->addRecord({-3, food, std::nullopt, std::nullopt, at(2024, 1, 3)})); }},
        {"deleteRecord", [&] { return bool(store->deleteRecord(records[1].id)); }},
    };
    const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
    for (const auto& c : cases) {
        std::promise<void> holding;
        std::atomic<bool> finished{false};
        std::thread other([&] {
            SQLite::Database db(file().string(), SQLite::OPEN_READWRITE);
            db.exec("BEGIN IMMEDIATE");
            db.exec("INSERT INTO Metadata(key, value) VALUES('other', 'writer')");
            holding.set_value();
            while (!finished && !sleepsInATimedWait(self)) std::this_thread::yield();
            db.exec("ROLLBACK");
        });
        holding.get_future().wait();
        const bool done = c.run();
        finished = true;
        other.join();
        EXPECT_TRUE(done) << c.name << " failed: " << storeFailureMessage(store->lastFailureReason());
    }
    EXPECT_EQ(all().size(), 2u);
}

TEST_F(StoreSafetyTest, ABulkChangeOnAnotherThreadLeavesTheMainConnectionReadingAndRefusesItsChanges) {
    const Category food = category("Food");
    add(-1, food, at(2024, 1, 1));
    std::promise<void> imported;
    std::promise<void> mayFinish;
    std::thread importer([&] {
        ASSERT_TRUE(store->removeAllRecords());
        for (int day = 1; day <= 3; ++day) ASSERT_TRUE(store->importRecord(line(-day, "Rent", at(2024, 2, day))));
        imported.set_value();
        mayFinish.get_future().wait();
        ASSERT_TRUE(store->save());
    });
    imported.get_future().wait();
    // The main thread reads the last committed journal and is refused at once, not made to wait.
    EXPECT_EQ(all().size(), 1u);
    EXPECT_EQ(ok(store->months()).size(), 1u);
    EXPECT_FALSE(store->addRecord({-9, food, std::nullopt, std::nullopt, at(2024, 3, 1)}));
    EXPECT_EQ(store->lastFailureReason(), StoreFailureReason::busy);
#ifdef NDEBUG
    // The bulk change belongs to its thread (a debug build stops here instead, as below).
    EXPECT_FALSE(store->importRecord(line(-9, "Food", at(2024, 3, 1))));
    EXPECT_EQ(store->lastFailureReason(), StoreFailureReason::wrongThread);
#endif
    mayFinish.set_value();
    importer.join();

    EXPECT_EQ(all().size(), 3u);
    EXPECT_TRUE(findCategory("Rent"));
    add(-9, food, at(2024, 3, 1));
    EXPECT_EQ(ok(store->months()).size(), 2u);
}

TEST_F(StoreSafetyTest, TheMainConnectionUsedFromAnotherThreadIsRefusedLoudly) {
#ifdef NDEBUG
    std::optional<StorageResult<std::vector<Month>>> months;
    std::thread([&] { months = store->months(); }).join();
    ASSERT_TRUE(months);
    EXPECT_FALSE(*months);
    EXPECT_EQ(store->lastFailureReason(), StoreFailureReason::wrongThread);
    std::optional<StorageDone> added;
    std::thread([&] { added = store->createCategory("Food"); }).join();
    EXPECT_FALSE(*added);
    EXPECT_TRUE(ok(store->categories()).empty());
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([&] { (void)store->months(); }).join(), "main connection belongs to another thread");
#endif
}

TEST_F(StoreSafetyTest, AnswersCachedBeforeAnotherWriterCommittedAreNotServed) {
    const Category food = category("Food");
    add(-1, food, at(2024, 1, 1));
    EXPECT_EQ(all().size(), 1u);
    ASSERT_EQ(store->cachedQueryCount(), 1u);

    // Another store on the same file, as a second program would hold it.
    ManualQueue otherQueue;
    auto other = SqliteStore::open(file(), otherQueue);
    ASSERT_TRUE(other);
    ASSERT_TRUE((*other)->addRecord({-2, ok((*other)->categories()).front(), std::nullopt, std::nullopt, at(2024, 1, 2)}));
    EXPECT_EQ(all().size(), 2u);

    // A real second process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ManualQueue childQueue;
        auto opened = SqliteStore::open(file(), childQueue);
        const bool done = opened && (*opened)->openImportContext() &&
                          (*opened)->importRecord(line(-3, "Food", at(2024, 1, 3))) && (*opened)->save();
        _exit(done ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(all().size(), 3u);
    EXPECT_EQ(ok(store->categories()).size(), 1u);
}

TEST_F(StoreSafetyTest, NamesThatDifferOnlyInNormalFormAreOneName) {
    const std::string composed = "Caf\xC3\xA9";     // é as one code point
    const std::string decomposed = "Cafe\xCC\x81";  // e and a combining acute accent
    // An older store kept the name as it was typed; the upgrade at the next open composes it.
    store.reset();
    {
        SQLite::Database db(file().string(), SQLite::OPEN_READWRITE);
        db.exec("DROP INDEX CategoryName; DROP INDEX SubcategoryName; PRAGMA user_version = 2");
        SQLite::Statement insert(db, "INSERT INTO Category(name) VALUES(?)");
        insert.bind(1, decomposed);
        insert.exec();
    }
    reopen();
    ASSERT_TRUE(store->openImportContext());
    EXPECT_TRUE(store->importRecord(line(-1, composed, at(2024, 1, 1))));
    EXPECT_TRUE(store->importRecord(line(-2, decomposed, at(2024, 1, 2))));
    EXPECT_TRUE(store->importRecord(line(-3, "T" + decomposed, at(2024, 1, 3))));
    ASSERT_TRUE(store->save());
    const auto names = ok(store->categories());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(store->categoryRecordsCount(names[0].id), 2);
    EXPECT_EQ(names[1].data.name, "T" + composed) << "stored composed";

    EXPECT_EQ(store->createCategory(composed).error(), StorageError::anObjectWithTheSameNameAlreadyExists);
    ASSERT_TRUE(store->createCategory("Cr\xC3\xA8me"));
    ASSERT_TRUE(store->createSubcategory("Ne\xCC\x81", names[1].id));
    EXPECT_EQ(ok(store->subcategories(names[1].id)).front().data.name, "N\xC3\xA9");
    EXPECT_EQ(composedName("\xFF\xFE not text"), "\xFF\xFE not text");
}

}  // namespace
}  // namespace purso::testing

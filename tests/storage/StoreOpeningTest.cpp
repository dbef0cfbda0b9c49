#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "storage/MakeMainContext.h"
#include "storage/StoreSchema.h"
#include "storage/StoreFixture.h"
#include "support/PosixLocks.h"

namespace purso::testing {
namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(StoreOpening, CreatesTheStoreOnceAndKeepsItsIdentity) {
    TempFolder folder;
    ManualQueue queue;
    std::string identity;
    {
        auto store = makeMainContext(folder / "data", queue);
        identity = store->storeIdentifier();
        EXPECT_EQ(identity.size(), 36u);
        ASSERT_TRUE(store->createCategory("Food"));
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "newPurso.sqlite"));
    auto again = makeMainContext(folder / "data", queue);
    EXPECT_EQ(again->storeIdentifier(), identity);
    EXPECT_EQ(again->categories().value().size(), 1u);
}

TEST(StoreOpening, RefusesFilesItCannotReadAndNeverTouchesThem) {
    TempFolder folder;
    ManualQueue queue;
    const auto file = folder / "newPurso.sqlite";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    const Case cases[] = {
        {"not a database", [&] { std::ofstream(file) << "these are not the bytes of a journal\n"; }, "cannot be opened"},
        {"newer schema",
         [&] {
             SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
             db.exec("CREATE TABLE Future(x); PRAGMA user_version = 7");
         },
         "newer version"},
        {"another database",
         [&] {
             SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
             db.exec("CREATE TABLE Other(x)");
         },
         "not a Purso journal"},
        // Same version number as ours, other tables: neither switched to WAL nor given triggers.
        {"another program's database of version 1",
         [&] {
             SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
             db.exec("CREATE TABLE Notes(x); INSERT INTO Notes VALUES(1); PRAGMA user_version = 1");
         },
         "not a Purso journal"},
        // Our six tables and an identifier, but other columns: still another program's.
        {"a look-alike with other columns",
         [&] {
             SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
             db.exec("CREATE TABLE Metadata(key TEXT, value TEXT); CREATE TABLE Category(id, title);"
                     "CREATE TABLE Subcategory(id, name, heldBy); CREATE TABLE Day(id, year, month, day, recordCount);"
                     "CREATE TABLE Month(id, year, month, recordCount); CREATE TABLE Record(id, amount, at);"
                     "INSERT INTO Metadata VALUES('storeIdentifier', 'X'); PRAGMA user_version = 2");
         },
         "not a Purso journal"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(file);
        c.make();
        ::chmod(file.c_str(), 0644);
        const std::string before = contents(file);
        try {
            makeMainContext(folder.path(), queue);
            ADD_FAILURE() << c.name << " was opened";
        } catch (const FatalStartupError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(contents(file), before) << c.name;
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms(0644)) << c.name << ": its mode is the owner's business";
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal")) << c.name;
    }
}

// A journal that is a link is used where it leads when that is a regular file; a link that
// leads nowhere or to a folder is refused, and no journal is made through it.
TEST(StoreOpening, AJournalThatIsALinkIsUsedOnlyWhenItLeadsToARegularFile) {
    TempFolder folder;
    TempFolder elsewhere;
    ManualQueue queue;
    const auto file = folder / "newPurso.sqlite";
    {
        auto real = SqliteStore::open(elsewhere / "real.sqlite", queue).value();
        ASSERT_TRUE(real->createCategory("Food"));
    }
    std::filesystem::create_symlink(elsewhere / "real.sqlite", file);
    {
        auto linked = SqliteStore::open(file, queue);
        ASSERT_TRUE(linked) << linked.error().message;
        EXPECT_EQ((*linked)->categories().value().size(), 1u);
    }
    struct Case {
        const char* name;
        std::filesystem::path target;
        const char* says;
    };
    std::filesystem::create_directory(elsewhere / "folder");
    const Case cases[] = {
        {"a dangling link", elsewhere / "missing.sqlite", "does not exist"},
        {"a link to a folder", elsewhere / "folder", "not a regular file"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(file);
        std::filesystem::create_symlink(c.target, file);
        auto opened = SqliteStore::open(file, queue);
        ASSERT_FALSE(opened) << c.name;
        EXPECT_EQ(opened.error().kind, StoreOpenFailure::Kind::unusablePath) << c.name;
        EXPECT_NE(opened.error().message.find(c.says), std::string::npos) << opened.error().message;
        EXPECT_TRUE(std::filesystem::is_symlink(file)) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "missing.sqlite"));
}

// Opening the journal again in a process that has it open (the window's bulk and read
// connections, a second store) keeps SQLite's locks on it: were they dropped, the next program
// to close the journal would take itself for the last one and delete its log under this one.
TEST(StoreOpening, OpeningTheJournalKeepsThisProcesssLocksOnIt) {
    TempFolder folder;
    ManualQueue queue;
    const auto file = folder / "newPurso.sqlite";
    {
        auto made = SqliteStore::open(file, queue).value();
        ASSERT_TRUE(made->createCategory("Food"));
    }
    ::chmod(file.c_str(), 0644);  // a journal of before files were private: made private at open
    auto store = SqliteStore::open(file, queue).value();
    ASSERT_TRUE(store->categories());
    EXPECT_TRUE(holdsJournalLocks(file));
    {
        auto second = SqliteStore::open(file, queue).value();
        EXPECT_TRUE(holdsJournalLocks(file));
    }
    EXPECT_TRUE(holdsJournalLocks(file)) << "after a second store of the process closed";
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A refused journal's log is part of it: closing the refusing connection neither copies the log
// into the file nor deletes it, so both can be set aside together.
TEST(StoreOpening, ARefusedJournalKeepsItsLogAsItWas) {
    TempFolder folder;
    ManualQueue queue;
    const auto file = folder / "newPurso.sqlite";
    const auto log = folder / "newPurso.sqlite-wal";
    struct Case {
        const char* name;
        std::function<void()> make;
        StoreOpenFailure::Kind kind;
    };
    const Case cases[] = {
        {"damaged, beside a log",
         [&] {
             std::ofstream(file) << "these are not the bytes of a journal\n";
             std::ofstream(log) << "nor these of a log\n";
         },
         StoreOpenFailure::Kind::damaged},
        {"newer schema, its last changes still in the log",
         [&] {
             SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
             db.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
             sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             db.exec("CREATE TABLE Future(x); INSERT INTO Future VALUES(1); PRAGMA user_version = 99");
         },
         StoreOpenFailure::Kind::newerSchema},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
        c.make();
        const std::string journalBefore = contents(file), logBefore = contents(log);
        ASSERT_FALSE(logBefore.empty());
        try {
            makeMainContext(folder.path(), queue);
            ADD_FAILURE() << "opened";
        } catch (const FatalStartupError& e) {
            ASSERT_TRUE(e.storeFailure());
            EXPECT_EQ(e.storeFailure()->kind, c.kind) << e.what();
        }
        EXPECT_EQ(contents(file), journalBefore);
        ASSERT_TRUE(std::filesystem::exists(log));
        EXPECT_EQ(contents(log), logBefore);
    }
}

TEST(StoreOpening, TheJournalIsPrivateWhateverTheUmask) {
    for (const mode_t mask : {mode_t{022}, mode_t{000}}) {
        TempFolder folder;
        ManualQueue queue;
        const mode_t previous = ::umask(mask);
        {
            auto store = makeMainContext(folder / "data", queue);
            ASSERT_TRUE(store->createCategory("Food"));
            auto mode = [](const std::filesystem::path& p) {
                return std::filesystem::status(p).permissions() & std::filesystem::perms::all;
            };
            using std::filesystem::perms;
            EXPECT_EQ(mode(folder / "data"), perms::owner_all) << "umask " << mask;
            for (const char* name : {"newPurso.sqlite", "newPurso.sqlite-wal", "newPurso.sqlite-shm"}) {
                ASSERT_TRUE(std::filesystem::exists(folder / "data" / name)) << name;
                EXPECT_EQ(mode(folder / "data" / name), perms::owner_read | perms::owner_write) << name << " umask " << mask;
            }
        }
        ::umask(previous);
    }
}

TEST(StoreOpening, WithoutADataFolderStopsWithTheFixedMessage) {
    ManualQueue queue;
    unsetenv("PURSO_DATA_DIR");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    try {
        makeMainContext(queue);
        ADD_FAILURE() << "opened without a data folder";
    } catch (const FatalStartupError& e) {
        EXPECT_STREQ(e.what(), "Unable to resolve document directory");
    }
}

// A journal of the schema before the notes' index (version 1) is upgraded when opened: its notes
// are found through the new index, and so are those of entries added after.
TEST(StoreOpening, UpgradesAJournalOfTheEarlierSchema) {
    TempFolder folder;
    ManualQueue queue;
    const auto file = folder / "newPurso.sqlite";
    {
        auto store = SqliteStore::open(file, queue).value();
        ASSERT_TRUE(store->createCategory("Food"));
        const Category food = store->categories().value().front();
        ASSERT_TRUE(store->addRecord({-1, food, std::nullopt, std::string("Caf\u00e9 au lait"), at(2024, 1, 1)}));
        ASSERT_TRUE(store->addRecord({-2, food, std::nullopt, std::nullopt, at(2024, 1, 2)}));
    }
    {
        // What version 1 wrote: the same tables without the indexes of notes and names, and the
        // triggers of the notes' index.
        SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
        db.exec("DROP INDEX CategoryName; DROP INDEX SubcategoryName; DROP TABLE RecordNoteIndex; DROP TRIGGER IF EXISTS RecordNoteAdded; "
                "DROP TRIGGER IF EXISTS RecordNoteRemoved; DROP TRIGGER IF EXISTS RecordNoteChanged; "
                "PRAGMA user_version = 1");
    }
    auto store = SqliteStore::open(file, queue).value();
    EXPECT_EQ(store->searchRecords("CAFE AU").value().size(), 1u);
    const Category food = store->categories().value().front();
    ASSERT_TRUE(store->addRecord({-3, food, std::nullopt, std::string("au lait"), at(2024, 1, 3)}));
    EXPECT_EQ(store->searchRecords("AU LAIT").value().size(), 2u);
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), kStoreSchemaVersion);
}

// A journal of version 2 kept names as they were typed. Opened, its names are composed, names
// that became one are one category (or subcategory) holding every entry of them all, and the
// lookups by name find them with one probe of the name's index.
TEST(StoreOpening, UpgradeComposesNamesAndMergesThoseThatBecomeOne) {
    TempFolder folder;
    ManualQueue queue;
    const auto file = folder / "newPurso.sqlite";
    const std::string cafe = "Caf\u00e9", cafeDecomposed = "Cafe\u0301";
    const std::string ne = "N\u00e9", neDecomposed = "Ne\u0301";
    const std::string the = "Th\u00e9", theDecomposed = "The\u0301";
    { auto store = SqliteStore::open(file, queue).value(); }
    {
        // What version 2 could hold: decomposed names beside composed ones, no name indexes.
        SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
        db.exec("DROP INDEX CategoryName; DROP INDEX SubcategoryName; PRAGMA user_version = 2");
        auto exec = [&](const char* sql, std::vector<std::string> texts) {
            SQLite::Statement statement(db, sql);
            for (int i = 0; i < static_cast<int>(texts.size()); ++i) statement.bind(i + 1, texts[i]);
            statement.exec();
        };
        db.exec("INSERT INTO Month(id, year, month, recordCount) VALUES(1, 2024, 1, 7);"
                "INSERT INTO Day(id, year, month, day, recordCount) VALUES(1, 2024, 1, 1, 7)");
        exec("INSERT INTO Category(id, name) VALUES(1, ?), (2, ?), (3, ?), (4, 'Food')",
             {cafeDecomposed, cafe, theDecomposed});
        // Category 1 and 2 become one; so do their subcategories "Né", and 2's two spellings of it.
        exec("INSERT INTO Subcategory(id, name, heldBy) VALUES(1, ?, 1), (2, ?, 2), (3, ?, 2), (4, 'Bar', 2),"
             "(5, ?, 3)",
             {neDecomposed, ne, neDecomposed, neDecomposed});
        db.exec("INSERT INTO Record(sum, date, toCategory, toSubcategory, toDay, toMonth) VALUES"
                "(-1, 0, 1, NULL, 1, 1), (-2, 0, 1, 1, 1, 1), (-4, 0, 2, 2, 1, 1), (-8, 0, 2, 3, 1, 1),"
                "(-16, 0, 2, 4, 1, 1), (-32, 0, 3, 5, 1, 1), (-64, 0, 4, NULL, 1, 1)");
    }
    auto store = SqliteStore::open(file, queue).value();
    std::map<std::string, std::pair<int, std::vector<std::string>>> categories;  // entries, subcategories
    const auto stored = store->categories().value();
    for (const auto& category : stored) {
        auto& [entries, names] = categories[category.data.name];
        entries = store->categoryRecordsCount(category.id).value();
        const auto subcategories = store->subcategories(category.id).value();
        for (const auto& subcategory : subcategories) {
            names.push_back(subcategory.data.name);
            if (subcategory.data.name == ne)
                EXPECT_EQ(store->subcategoryRecordsCount(subcategory.id), category.data.name == cafe ? 3 : 1);
        }
    }
    using Names = std::vector<std::string>;
    EXPECT_EQ(categories, (std::map<std::string, std::pair<int, Names>>{
                              {cafe, {5, Names{"Bar", ne}}}, {the, {1, Names{ne}}}, {"Food", {1, Names{}}}}));
    {
        SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
        EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), kStoreSchemaVersion);
        EXPECT_EQ(db.execAndGet("SELECT sum(sum) FROM Record").getDouble(), -127) << "no entry lost";
        // The lookups by name probe an index, not the table.
        for (const char* lookup : {"SELECT id FROM Category WHERE name = 'x' LIMIT 1",
                                   "SELECT id FROM Subcategory WHERE heldBy = 1 AND name = 'x' LIMIT 1"}) {
            SQLite::Statement plan(db, std::string("EXPLAIN QUERY PLAN ") + lookup);
            ASSERT_TRUE(plan.executeStep());
            EXPECT_NE(plan.getColumn(3).getString().find("Name"), std::string::npos) << plan.getColumn(3).getString();
        }
    }
    // Either spelling finds the one category and subcategory; neither is made again.
    ASSERT_TRUE(store->openImportContext());
    EXPECT_TRUE(store->importRecord({-128, cafeDecomposed, neDecomposed, std::nullopt, at(2024, 1, 2)}));
    EXPECT_TRUE(store->importRecord({-256, the, ne, std::nullopt, at(2024, 1, 2)}));
    store->commitImportContext();
    ASSERT_TRUE(store->save());
    EXPECT_EQ(store->categories().value().size(), 3u);
    const Category merged = store->categories().value().front();
    ASSERT_EQ(merged.data.name, cafe);
    EXPECT_EQ(store->categoryRecordsCount(merged.id), 6);
    EXPECT_EQ(store->createCategory(cafeDecomposed), std::unexpected(StorageError::anObjectWithTheSameNameAlreadyExists));
    EXPECT_EQ(store->createSubcategory(ne, merged.id), std::unexpected(StorageError::anObjectWithTheSameNameAlreadyExists));
}

}  // namespace
}  // namespace purso::testing

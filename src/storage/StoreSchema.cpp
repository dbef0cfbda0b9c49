#include "storage/StoreSchema.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <fmt/core.h>

#include <array>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <random>

namespace purso {

namespace {

// Identifiers are never reused (AUTOINCREMENT), so the identifier of a deleted object never
// comes to name a new one. Bucket counts are kept by triggers so that the journal lists
// months and days without counting entries.
constexpr const char* kSchema = R"sql(
CREATE TABLE Metadata(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
CREATE TABLE Category(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);
CREATE TABLE Subcategory(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, heldBy INTEGER);
CREATE INDEX SubcategoryHeldBy ON Subcategory(heldBy);
CREATE TABLE Day(id INTEGER PRIMARY KEY AUTOINCREMENT, year INTEGER, month INTEGER, day INTEGER,
                 recordCount INTEGER NOT NULL DEFAULT 0);
CREATE INDEX DayDate ON Day(year, month, day);
CREATE TABLE Month(id INTEGER PRIMARY KEY AUTOINCREMENT, year INTEGER, month INTEGER,
                   recordCount INTEGER NOT NULL DEFAULT 0);
CREATE INDEX MonthDate ON Month(year, month);
CREATE TABLE Record(id INTEGER PRIMARY KEY AUTOINCREMENT, sum REAL, date REAL, note TEXT, noteFolded TEXT,
                    toCategory INTEGER, toSubcategory INTEGER, toDay INTEGER, toMonth INTEGER);
CREATE INDEX RecordDate ON Record(date);
CREATE INDEX RecordCategory ON Record(toCategory);
CREATE INDEX RecordSubcategory ON Record(toSubcategory);
CREATE INDEX RecordDay ON Record(toDay);
CREATE INDEX RecordMonth ON Record(toMonth);
)sql";

}  // namespace

// Inserts and deletions keep bucket counts; a bulk change drops these two and counts once at
// its end instead (see recountBuckets).
const char* const kCountTriggers = R"sql(
CREATE TRIGGER RecordInserted AFTER INSERT ON Record BEGIN
  UPDATE Day SET recordCount = recordCount + 1 WHERE id = NEW.toDay;
  UPDATE Month SET recordCount = recordCount + 1 WHERE id = NEW.toMonth;
END;
CREATE TRIGGER RecordDeleted AFTER DELETE ON Record BEGIN
  UPDATE Day SET recordCount = recordCount - 1 WHERE id = OLD.toDay;
  UPDATE Month SET recordCount = recordCount - 1 WHERE id = OLD.toMonth;
END;
)sql";

// Notes are found through a trigram index of their folded text (any three characters in a row),
// kept in step by these triggers; a bulk change drops the two that follow inserts and deletions
// and indexes its entries at its end instead. The index only narrows the entries to look at: the
// search still checks each one's folded note, so it answers exactly what a pass over all would.
const char* const kNoteIndex = R"sql(
CREATE VIRTUAL TABLE RecordNoteIndex USING fts5(noteFolded, content = 'Record', content_rowid = 'id',
                                               tokenize = 'trigram case_sensitive 1', detail = 'none',
                                               columnsize = 0);
)sql";

const char* const kNoteIndexTriggers = R"sql(
CREATE TRIGGER RecordNoteAdded AFTER INSERT ON Record WHEN NEW.noteFolded IS NOT NULL BEGIN
  INSERT INTO RecordNoteIndex(rowid, noteFolded) VALUES(NEW.id, NEW.noteFolded);
END;
CREATE TRIGGER RecordNoteRemoved AFTER DELETE ON Record WHEN OLD.noteFolded IS NOT NULL BEGIN
  INSERT INTO RecordNoteIndex(RecordNoteIndex, rowid, noteFolded) VALUES('delete', OLD.id, OLD.noteFolded);
END;
)sql";

const char* const kNoteChangeTrigger = R"sql(
CREATE TRIGGER RecordNoteChanged AFTER UPDATE OF noteFolded ON Record
WHEN OLD.noteFolded IS NOT NEW.noteFolded BEGIN
  INSERT INTO RecordNoteIndex(RecordNoteIndex, rowid, noteFolded)
    SELECT 'delete', OLD.id, OLD.noteFolded WHERE OLD.noteFolded IS NOT NULL;
  INSERT INTO RecordNoteIndex(rowid, noteFolded) SELECT NEW.id, NEW.noteFolded WHERE NEW.noteFolded IS NOT NULL;
END;
)sql";

const char* const kMoveTriggers = R"sql(
CREATE TRIGGER RecordMovedDay AFTER UPDATE OF toDay ON Record WHEN OLD.toDay IS NOT NEW.toDay BEGIN
  UPDATE Day SET recordCount = recordCount - 1 WHERE id = OLD.toDay;
  UPDATE Day SET recordCount = recordCount + 1 WHERE id = NEW.toDay;
END;
CREATE TRIGGER RecordMovedMonth AFTER UPDATE OF toMonth ON Record WHEN OLD.toMonth IS NOT NEW.toMonth BEGIN
  UPDATE Month SET recordCount = recordCount - 1 WHERE id = OLD.toMonth;
  UPDATE Month SET recordCount = recordCount + 1 WHERE id = NEW.toMonth;
END;
)sql";

namespace {

std::string newUuid() {
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{:02X}", bytes[i]);
    }
    return text;
}

void configure(SQLite::Database& db, std::chrono::milliseconds busyTimeout) {
    db.setBusyTimeout(static_cast<int>(busyTimeout.count()));
    db.exec("PRAGMA journal_mode = WAL");
    db.exec("PRAGMA synchronous = FULL");
    db.exec("PRAGMA foreign_keys = OFF");
    // Savepoints of single changes inside a bulk change journal into memory, not a temporary file.
    db.exec("PRAGMA temp_store = MEMORY");
}

// True when the file holds this system's tables and its identifier: only then may it be changed
// (switched to WAL, given triggers). Read-only questions.
bool isOurJournal(SQLite::Database& db) {
    for (const char* table : {"Metadata", "Category", "Subcategory", "Day", "Month", "Record"}) {
        SQLite::Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
        exists.bind(1, table);
        if (!exists.executeStep()) return false;
    }
    SQLite::Statement identifier(db, "SELECT value FROM Metadata WHERE key = 'storeIdentifier'");
    return identifier.executeStep() && !identifier.getColumn(0).getString().empty();
}

void createNoteIndex(SQLite::Database& db) {
    db.exec(kNoteIndex);
    db.exec(kNoteIndexTriggers);
    db.exec(kNoteChangeTrigger);
}

// Brings a journal written by an earlier version to this schema, in one transaction. Another
// process may be doing the same: the version is read again once the write lock is held.
//   1 -> 2: the trigram index of notes.
void upgrade(SQLite::Database& db) {
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    if (version >= kStoreSchemaVersion) return;
    if (version < 2) {
        createNoteIndex(db);
        db.exec("INSERT INTO RecordNoteIndex(rowid, noteFolded) SELECT id, noteFolded FROM Record "
                "WHERE noteFolded IS NOT NULL");
    }
    db.exec(fmt::format("PRAGMA user_version = {}", kStoreSchemaVersion));
    transaction.commit();
}

// Makes the file, when it is not there yet, readable by its owner only; SQLite gives its log
// files the database file's mode. A journal of ours made before is brought to the same mode.
void makePrivate(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;  // SQLite's own open reports what is wrong
    ::fchmod(fd, 0600);
    ::close(fd);
}

void makeLogFilesPrivate(const std::filesystem::path& file) {
    for (const char* suffix : {"-wal", "-shm"}) {
        const auto log = file.string() + suffix;
        struct stat info {};
        if (::lstat(log.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::chmod(log.c_str(), 0600);
    }
}

}  // namespace

std::expected<OpenedStore, std::string> openStoreFile(const std::filesystem::path& file,
                                                      std::chrono::milliseconds busyTimeout) {
    // Memory statistics take a global lock on every allocation SQLite makes; nobody reads them.
    // This only takes effect before SQLite's first use in the process, and is harmless after.
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)configured;
    const std::string name = file.string();
    std::error_code error;
    const bool existed = std::filesystem::exists(file, error);
    if (!existed) makePrivate(file);
    try {
        // Each connection is used by one thread at a time, so SQLite's own locking is not needed.
        auto db = std::make_unique<SQLite::Database>(name, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
        db->setBusyTimeout(static_cast<int>(busyTimeout.count()));
        // Reading the version is the first touch of the file: a file that is not a database fails here,
        // before anything could be written to it.
        const int version = db->execAndGet("PRAGMA user_version").getInt();
        if (version > kStoreSchemaVersion)
            return std::unexpected(fmt::format(
                "The journal file {} was written by a newer version of Purso (schema {}); this version reads "
                "schema {}. The file was left untouched.",
                name, version, kStoreSchemaVersion));
        if (version == 0) {
            const bool empty = db->execAndGet("SELECT count(*) FROM sqlite_master").getInt() == 0;
            if (!empty)
                return std::unexpected(fmt::format(
                    "The file {} is a database, but not a Purso journal. The file was left untouched.", name));
            configure(*db, busyTimeout);
            SQLite::Transaction transaction(*db);
            db->exec(kSchema);
            db->exec(kCountTriggers);
            db->exec(kMoveTriggers);
            createNoteIndex(*db);
            SQLite::Statement insert(*db, "INSERT INTO Metadata(key, value) VALUES('storeIdentifier', ?)");
            insert.bind(1, newUuid());
            insert.exec();
            db->exec(fmt::format("PRAGMA user_version = {}", kStoreSchemaVersion));
            transaction.commit();
        } else {
            // Another program's database may carry the same version number.
            if (!isOurJournal(*db))
                return std::unexpected(fmt::format(
                    "The file {} is a database, but not a Purso journal. The file was left untouched.", name));
            configure(*db, busyTimeout);
            makePrivate(file);
            if (version < kStoreSchemaVersion) upgrade(*db);
        }
        makeLogFilesPrivate(file);
        std::string identifier =
            db->execAndGet("SELECT value FROM Metadata WHERE key = 'storeIdentifier'").getString();
        return OpenedStore{std::move(db), std::move(identifier)};
    } catch (const std::exception& e) {
        return std::unexpected(
            fmt::format("The journal file {} cannot be opened: {}. The file was left untouched.", name, e.what()));
    }
}

std::unique_ptr<SQLite::Database> openReadConnection(const std::filesystem::path& file) {
    auto db = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    db->setBusyTimeout(5000);
    // Pages are read into SQLite's small cache, not mapped: mapped pages of a whole-journal pass
    // would stay in the process's memory beside the entries made from them.
    return db;
}

std::unique_ptr<SQLite::Database> openWriteConnection(const std::filesystem::path& file,
                                                      std::chrono::milliseconds busyTimeout) {
    // Never creates: the store's own open made the file.
    auto db = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    configure(*db, busyTimeout);
    // A bulk import touches every index page; a cache this size keeps it from spilling
    // half-built pages to the log again and again. Memory is only taken when used. The main
    // connection keeps SQLite's small cache: a pass over the whole table (search) through a
    // large one costs the fresh memory of every page it reads.
    db->exec("PRAGMA cache_size = -" + std::to_string(kWidePageCacheKiB));
    return db;
}

}  // namespace purso

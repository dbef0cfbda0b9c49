#include "storage/StoreSchema.h"

#include "model/JournalValues.h"
#include "storage/StoreConnection.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <fmt/core.h>

#include <array>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>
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
)sql";

// The entries and their buckets, and their indexes: made with the journal, and again in place of
// those a replace sets aside for its undo (swapInEmptyJournal).
constexpr const char* kJournalTables = R"sql(
CREATE TABLE Day(id INTEGER PRIMARY KEY AUTOINCREMENT, year INTEGER, month INTEGER, day INTEGER,
                 recordCount INTEGER NOT NULL DEFAULT 0);
CREATE TABLE Month(id INTEGER PRIMARY KEY AUTOINCREMENT, year INTEGER, month INTEGER,
                   recordCount INTEGER NOT NULL DEFAULT 0);
CREATE TABLE Record(id INTEGER PRIMARY KEY AUTOINCREMENT, sum REAL, date REAL, note TEXT, noteFolded TEXT,
                    toCategory INTEGER, toSubcategory INTEGER, toDay INTEGER, toMonth INTEGER, step INTEGER);
)sql";

constexpr const char* kJournalIndexes = R"sql(
CREATE INDEX DayDate ON Day(year, month, day);
CREATE INDEX MonthDate ON Month(year, month);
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

// The entries and their buckets as a replace holds them aside for its undo: the tables under
// other names, without their indexes and triggers (see holdJournal).
namespace {

constexpr const char* kJournalTableNames[] = {"Record", "Day", "Month"};

// The highest identifier each of the three tables ever gave.
std::array<std::int64_t, 3> sequences(SQLite::Database& db) {
    std::array<std::int64_t, 3> seq{};
    for (std::size_t i = 0; i < seq.size(); ++i) {
        SQLite::Statement q(db, "SELECT seq FROM sqlite_sequence WHERE name = ?");
        q.bind(1, kJournalTableNames[i]);
        if (q.executeStep()) seq[i] = q.getColumn(0).getInt64();
    }
    return seq;
}

// Identifiers are never reused: the tables now in place go on above what any of them gave.
void keepSequences(SQLite::Database& db, const std::array<std::int64_t, 3>& before) {
    for (std::size_t i = 0; i < before.size(); ++i) {
        SQLite::Statement update(db, "UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?");
        update.bind(1, before[i]);
        update.bind(2, kJournalTableNames[i]);
        if (update.exec() == 0) {
            SQLite::Statement insert(db, "INSERT INTO sqlite_sequence(name, seq) VALUES(?, ?)");
            insert.bind(1, kJournalTableNames[i]);
            insert.bind(2, before[i]);
            insert.exec();
        }
    }
}

// Sets the entries, days and months aside as `Held{Record,Day,Month}<name>`, without their
// indexes and triggers (an index is made again in less time than it is kept up).
void holdJournal(SQLite::Database& db, const std::string& name) {
    db.exec("DROP TRIGGER IF EXISTS RecordMovedDay; DROP TRIGGER IF EXISTS RecordMovedMonth; "
            "DROP TRIGGER IF EXISTS RecordNoteChanged; DROP TRIGGER IF EXISTS RecordInserted; "
            "DROP TRIGGER IF EXISTS RecordDeleted; DROP TRIGGER IF EXISTS RecordNoteAdded; "
            "DROP TRIGGER IF EXISTS RecordNoteRemoved");
    for (const char* index : {"DayDate", "MonthDate", "RecordDate", "RecordCategory", "RecordSubcategory", "RecordDay",
                              "RecordMonth"})
        db.exec(fmt::format("DROP INDEX IF EXISTS {}", index));
    for (const char* table : kJournalTableNames) db.exec(fmt::format("ALTER TABLE {0} RENAME TO Held{0}{1}", table, name));
}

// The tables' indexes and the triggers that follow moves and notes; the bulk change or large flip
// that swaps puts back the counting and note triggers at its end.
void indexJournal(SQLite::Database& db) {
    db.exec(kJournalIndexes);
    db.exec(kMoveTriggers);
    db.exec(kNoteChangeTrigger);
}

}  // namespace

void swapInEmptyJournal(SQLite::Database& db, const std::string& heldName) {
    const auto seq = sequences(db);
    holdJournal(db, heldName);
    db.exec(kJournalTables);
    indexJournal(db);
    keepSequences(db, seq);
    db.exec("INSERT INTO RecordNoteIndex(RecordNoteIndex) VALUES('delete-all')");
}

void swapJournal(SQLite::Database& db, const std::string& heldName, const std::string& bringBack) {
    const auto seq = sequences(db);
    holdJournal(db, heldName);
    for (const char* table : kJournalTableNames)
        db.exec(fmt::format("ALTER TABLE Held{0}{1} RENAME TO {0}", table, bringBack));
    indexJournal(db);
    keepSequences(db, seq);
    db.exec("INSERT INTO RecordNoteIndex(RecordNoteIndex) VALUES('delete-all')");
    db.exec("INSERT INTO RecordNoteIndex(rowid, noteFolded) SELECT id, noteFolded FROM Record WHERE noteFolded IS NOT NULL");
}

void dropHeldJournal(SQLite::Database& db, const std::string& heldName) {
    for (const char* table : kJournalTableNames) db.exec(fmt::format("DROP TABLE IF EXISTS Held{}{}", table, heldName));
}

// Names are stored composed (NFC) and found by these indexes; no two categories, and no two
// subcategories of one category, share a name. The subcategories' index also finds those of a
// category, which an index of their own (before schema 3) did.
const char* const kNameIndexes = R"sql(
CREATE UNIQUE INDEX IF NOT EXISTS CategoryName ON Category(name);
CREATE UNIQUE INDEX IF NOT EXISTS SubcategoryName ON Subcategory(heldBy, name);
DROP INDEX IF EXISTS SubcategoryHeldBy;
)sql";

// The journal's history. Each change is one Step. What is needed to take it back lies beside it:
// the rows it changed or deleted as they were before (StepRecord, StepName: op 0 changed, 1
// deleted), and the rows it inserted as an id range per table (they are the rows above the
// table's sequence when the step began). An undo keeps the rows as the step had left them, to be
// put back by a redo (op 2 inserted, op 3 changed); `recordParts` names the parts of the entries a
// step changed ("filing", ...; empty: all), so that taking it back rewrites only those; a change
// that files all its entries alike (a batch change) keeps that filing once (filingCategory,
// filingSubcategory) instead of every entry as it left it. Entries keep their buckets as dates: a bucket
// emptied meanwhile is made again. Every row carries the step that last wrote it (`step`), so an
// undo or redo can tell whether anything changed the row since. StepRecord has no index: a step's
// rows are written in one go by one writer, so they are one run of row ids, kept in Step (logFrom
// to logTo as the step was made, keptFrom to keptTo for what an undo kept), in entry order. A
// replace copies nothing: it sets the entries, days and months aside whole under other names
// (`heldEntries` counts them; see swapInEmptyJournal), and its undo and redo swap them back.
const char* const kHistorySchema = R"sql(
CREATE TABLE IF NOT EXISTS Step(id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, madeAt REAL NOT NULL,
                  count INTEGER NOT NULL DEFAULT 0, amount REAL, subject TEXT NOT NULL DEFAULT '',
                  detail TEXT NOT NULL DEFAULT '', origin TEXT NOT NULL DEFAULT '',
                  undone INTEGER NOT NULL DEFAULT 0, flippedAt INTEGER NOT NULL,
                  recordsAfter INTEGER NOT NULL DEFAULT 0, recordsUpTo INTEGER NOT NULL DEFAULT 0,
                  recordsInserted INTEGER NOT NULL DEFAULT 0,
                  categoriesAfter INTEGER NOT NULL DEFAULT 0, categoriesUpTo INTEGER NOT NULL DEFAULT 0,
                  categoriesInserted INTEGER NOT NULL DEFAULT 0,
                  subcategoriesAfter INTEGER NOT NULL DEFAULT 0, subcategoriesUpTo INTEGER NOT NULL DEFAULT 0,
                  subcategoriesInserted INTEGER NOT NULL DEFAULT 0, recordParts TEXT NOT NULL DEFAULT '',
                  filingCategory INTEGER, filingSubcategory INTEGER,
                  logFrom INTEGER NOT NULL DEFAULT 0, logTo INTEGER NOT NULL DEFAULT 0,
                  keptFrom INTEGER NOT NULL DEFAULT 0, keptTo INTEGER NOT NULL DEFAULT 0,
                  recordsChanged INTEGER NOT NULL DEFAULT 0, recordsDeleted INTEGER NOT NULL DEFAULT 0,
                  heldEntries INTEGER);
CREATE INDEX IF NOT EXISTS StepFlipped ON Step(flippedAt);
CREATE TABLE IF NOT EXISTS StepRecord(step INTEGER NOT NULL, op INTEGER NOT NULL, id INTEGER NOT NULL, sum REAL, date REAL,
                        note TEXT, noteFolded TEXT, toCategory INTEGER, toSubcategory INTEGER,
                        dayYear INTEGER, dayMonth INTEGER, dayDay INTEGER, monthYear INTEGER, monthMonth INTEGER,
                        stamp INTEGER);
CREATE TABLE IF NOT EXISTS StepName(step INTEGER NOT NULL, op INTEGER NOT NULL, kind INTEGER NOT NULL, id INTEGER NOT NULL,
                      name TEXT, heldBy INTEGER, stamp INTEGER);
CREATE INDEX IF NOT EXISTS StepNameKey ON StepName(step, op, kind, id);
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

// The columns of each of this system's tables, in order. A file with these six tables and an
// identifier but other columns is another program's, and is never changed.
struct TableColumns {
    const char* table;
    std::initializer_list<const char*> columns;
};
const TableColumns kTables[] = {
    {"Metadata", {"key", "value"}},
    {"Category", {"id", "name", "step"}},
    {"Subcategory", {"id", "name", "heldBy", "step"}},
    {"Day", {"id", "year", "month", "day", "recordCount"}},
    {"Month", {"id", "year", "month", "recordCount"}},
    {"Record", {"id", "sum", "date", "note", "noteFolded", "toCategory", "toSubcategory", "toDay", "toMonth", "step"}},
};

// The stamp column came with the history (schema 4); a journal of an earlier schema has none.
constexpr const char* kStampColumn = "step";

// True when the file holds this system's tables, with their columns, and its identifier: only
// then may it be changed (switched to WAL, given triggers, made private). Read-only questions.
bool isOurJournal(SQLite::Database& db) {
    for (const auto& [table, columns] : kTables) {
        SQLite::Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
        exists.bind(1, table);
        if (!exists.executeStep()) return false;
        SQLite::Statement info(db, "SELECT name FROM pragma_table_info(?) ORDER BY cid");
        info.bind(1, table);
        auto expected = columns.begin();
        for (; info.executeStep(); ++expected)
            if (expected == columns.end() || info.getColumn(0).getString() != *expected) return false;
        if (expected != columns.end() && !(std::next(expected) == columns.end() && std::string(*expected) == kStampColumn))
            return false;
    }
    SQLite::Statement identifier(db, "SELECT value FROM Metadata WHERE key = 'storeIdentifier'");
    return identifier.executeStep() && !identifier.getColumn(0).getString().empty();
}

// The history's tables and the rows' stamps, where they are not there yet.
void addHistory(SQLite::Database& db) {
    for (const char* table : {"Category", "Subcategory", "Record"}) {
        SQLite::Statement stamp(db, "SELECT 1 FROM pragma_table_info(?) WHERE name = 'step'");
        stamp.bind(1, table);
        if (!stamp.executeStep()) db.exec(fmt::format("ALTER TABLE {} ADD COLUMN step INTEGER", table));
    }
    db.exec(kHistorySchema);
}

void createNoteIndex(SQLite::Database& db) {
    db.exec(kNoteIndex);
    db.exec(kNoteIndexTriggers);
    db.exec(kNoteChangeTrigger);
}

// Brings every stored name to its composed form (an earlier version kept names as they were
// typed). Names that become one are merged into the oldest of them (the lowest identifier): the
// others' entries and subcategories move to it and they go. Subcategories are merged after the
// categories, within the category that now holds them.
void composeNames(SQLite::Database& db) {
    struct Change {
        std::int64_t id;
        std::int64_t keptOrZero;  // merged into this one, or 0: renamed to `name`
        std::string name;
    };
    auto apply = [&db](const std::vector<Change>& changes, const char* moveEntries, const char* moveChildren,
                       const char* remove, const char* rename) {
        for (const auto& change : changes) {
            if (change.keptOrZero != 0) {
                for (const char* sql : {moveEntries, moveChildren}) {
                    if (!sql) continue;
                    SQLite::Statement move(db, sql);
                    move.bind(1, change.keptOrZero);
                    move.bind(2, change.id);
                    move.exec();
                }
                SQLite::Statement gone(db, remove);
                gone.bind(1, change.id);
                gone.exec();
            } else {
                SQLite::Statement update(db, rename);
                update.bind(1, change.name);
                update.bind(2, change.id);
                update.exec();
            }
        }
    };

    std::vector<Change> changes;
    {
        std::unordered_map<std::string, std::int64_t> kept;
        SQLite::Statement names(db, "SELECT id, name FROM Category WHERE name IS NOT NULL ORDER BY id");
        while (names.executeStep()) {
            const std::int64_t id = names.getColumn(0).getInt64();
            const std::string name = names.getColumn(1).getString();
            std::string composed = composedName(name);
            if (const auto found = kept.find(composed); found != kept.end())
                changes.push_back({id, found->second, {}});
            else if (kept.emplace(composed, id); composed != name)
                changes.push_back({id, 0, std::move(composed)});
        }
    }
    apply(changes, "UPDATE Record SET toCategory = ? WHERE toCategory = ?",
          "UPDATE Subcategory SET heldBy = ? WHERE heldBy = ?", "DELETE FROM Category WHERE id = ?",
          "UPDATE Category SET name = ? WHERE id = ?");

    changes.clear();
    {
        std::map<std::pair<std::optional<std::int64_t>, std::string>, std::int64_t> kept;
        SQLite::Statement names(db, "SELECT id, name, heldBy FROM Subcategory WHERE name IS NOT NULL ORDER BY id");
        while (names.executeStep()) {
            const std::int64_t id = names.getColumn(0).getInt64();
            const std::string name = names.getColumn(1).getString();
            std::optional<std::int64_t> heldBy;
            if (!names.isColumnNull(2)) heldBy = names.getColumn(2).getInt64();
            std::string composed = composedName(name);
            // Subcategories of no category are no one's duplicates (the index lets them be).
            auto key = std::make_pair(heldBy, composed);
            if (const auto found = kept.find(key); heldBy && found != kept.end())
                changes.push_back({id, found->second, {}});
            else if (kept.emplace(std::move(key), id); composed != name)
                changes.push_back({id, 0, std::move(composed)});
        }
    }
    apply(changes, "UPDATE Record SET toSubcategory = ? WHERE toSubcategory = ?", nullptr,
          "DELETE FROM Subcategory WHERE id = ?", "UPDATE Subcategory SET name = ? WHERE id = ?");
}

// Brings a journal written by an earlier version to this schema, in one transaction. Another
// process may be doing the same: the version is read again once the write lock is held.
//   1 -> 2: the trigram index of notes.
//   2 -> 3: names composed and merged where they became one (composeNames), and their indexes.
//   3 -> 4: the journal's history and the rows' stamps.
void upgrade(SQLite::Database& db) {
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    if (version >= kStoreSchemaVersion) return;
    if (version < 2) {
        createNoteIndex(db);
        db.exec("INSERT INTO RecordNoteIndex(rowid, noteFolded) SELECT id, noteFolded FROM Record "
                "WHERE noteFolded IS NOT NULL");
    }
    if (version < 3) {
        composeNames(db);
        db.exec(kNameIndexes);
    }
    if (version < 4) addHistory(db);
    db.exec(fmt::format("PRAGMA user_version = {}", kStoreSchemaVersion));
    transaction.commit();
}

using Kind = StoreOpenFailure::Kind;

StoreOpenFailure failure(Kind kind, const std::filesystem::path& file, std::string message) {
    return {kind, file, std::move(message)};
}

// The store's own reading of SQLite's result codes, as a reason the journal cannot be opened.
Kind kindOf(const SQLite::Exception& error) {
    switch (failureReason(error.getErrorCode())) {
        case StoreFailureReason::corrupt: return Kind::damaged;
        case StoreFailureReason::busy: return Kind::busy;
        case StoreFailureReason::readOnly: return Kind::noPermission;
        default: return Kind::other;
    }
}

// Makes sure a regular file is under the name before SQLite opens it, without ever holding a
// descriptor of a journal that a connection of this process may have open: closing any
// descriptor of a file drops every POSIX lock the process holds on it, SQLite's included, and
// the next program to close the journal would then take itself for the last one and delete the
// log under the others. A new journal is made here, 0600 from the start (SQLite gives its log
// files the journal's mode); O_EXCL makes sure the descriptor closed here is of a file nobody had
// open. A journal that is a link is used only when it leads to a regular file, and nothing is
// made through a link that leads nowhere.
std::expected<void, StoreOpenFailure> prepareFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat info {};
        if (::lstat(name.c_str(), &info) == 0) {
            if (S_ISLNK(info.st_mode)) {
                std::error_code error;
                const auto target = std::filesystem::read_symlink(file, error);
                const std::string to = error ? std::string("?") : target.string();
                if (::stat(name.c_str(), &info) != 0) {
                    if (errno == EACCES)
                        return std::unexpected(failure(Kind::noPermission, file, fmt::format(
                            "The journal file {} is a link to {}, which this account cannot reach.", name, to)));
                    return std::unexpected(failure(Kind::unusablePath, file, fmt::format(
                        "The journal file {} is a link to {}, which does not exist; no journal was made there.",
                        name, to)));
                }
                if (!S_ISREG(info.st_mode))
                    return std::unexpected(failure(Kind::unusablePath, file, fmt::format(
                        "The journal file {} is a link to {}, which is not a regular file. It was left untouched.",
                        name, to)));
                return {};
            }
            if (!S_ISREG(info.st_mode))
                return std::unexpected(failure(Kind::unusablePath, file, fmt::format(
                    "The journal file {} is not a regular file. It was left untouched.", name)));
            return {};
        }
        if (errno != ENOENT)
            return std::unexpected(failure(errno == EACCES ? Kind::noPermission : Kind::other, file,
                                           fmt::format("The journal file {} cannot be reached: {}.", name,
                                                       std::generic_category().message(errno))));
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const bool restricted = ::fchmod(fd, 0600) == 0;  // open's mode is narrowed by the umask only
            ::close(fd);
            if (!restricted) {
                ::unlink(name.c_str());
                return std::unexpected(failure(Kind::other, file, fmt::format(
                    "The journal file {} could not be made private to its owner.", name)));
            }
            return {};
        }
        // Another program made it meanwhile (or a link appeared): look again.
        if (errno != EEXIST)
            return std::unexpected(failure(errno == EACCES || errno == EROFS ? Kind::noPermission : Kind::other,
                                           file, fmt::format("The journal file {} cannot be made: {}.", name,
                                                             std::generic_category().message(errno))));
    }
    return std::unexpected(failure(Kind::other, file, fmt::format("The journal file {} keeps changing.", name)));
}

// By name, never through a descriptor (see prepareFile): a journal of ours made before files
// were private, and its log files, become the owner's only.
void makePrivate(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const auto path = file.string() + suffix;
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) != 0600 &&
            info.st_uid == ::geteuid())
            ::chmod(path.c_str(), 0600);
    }
}

}  // namespace

std::expected<OpenedStore, StoreOpenFailure> openStoreFile(const std::filesystem::path& file,
                                                           std::chrono::milliseconds busyTimeout) {
    // Memory statistics take a global lock on every allocation SQLite makes; nobody reads them.
    // This only takes effect before SQLite's first use in the process, and is harmless after.
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)configured;
    const std::string name = file.string();
    if (auto prepared = prepareFile(file); !prepared) return std::unexpected(std::move(prepared.error()));
    try {
        // Each connection is used by one thread at a time, so SQLite's own locking is not needed.
        // The file is there (prepareFile): SQLite never makes one, with its own mode.
        auto db = std::make_unique<SQLite::Database>(name, SQLite::OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        db->setBusyTimeout(static_cast<int>(busyTimeout.count()));
        // Until the file is known to be a journal this build uses, closing the connection neither
        // copies a log's pages into the file nor deletes the log: a file refused below keeps its
        // -wal as it was, to be set aside with it.
        sqlite3_db_config(db->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Reading the version is the first touch of the file: a file that is not a database fails here,
        // before anything could be written to it.
        const int version = db->execAndGet("PRAGMA user_version").getInt();
        if (version > kStoreSchemaVersion)
            return std::unexpected(failure(Kind::newerSchema, file, fmt::format(
                "The journal file {} was written by a newer version of Purso (schema {}); this version reads "
                "schema {}. The file was left untouched.",
                name, version, kStoreSchemaVersion)));
        const auto notOurs = [&] {
            return std::unexpected(failure(Kind::notOurs, file, fmt::format(
                "The file {} is a database, but not a Purso journal. The file was left untouched.", name)));
        };
        if (version == 0) {
            const bool empty = db->execAndGet("SELECT count(*) FROM sqlite_master").getInt() == 0;
            if (!empty) return notOurs();
            configure(*db, busyTimeout);
            // The write lock first, then a second look: another program may have made the schema
            // between the look above and this transaction.
            bool made = false;
            {
                SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
                if (db->execAndGet("SELECT count(*) FROM sqlite_master").getInt() == 0) {
                    db->exec(kSchema);
                    db->exec(kJournalTables);
                    db->exec(kJournalIndexes);
                    db->exec(kCountTriggers);
                    db->exec(kMoveTriggers);
                    createNoteIndex(*db);
                    db->exec(kNameIndexes);
                    addHistory(*db);
                    SQLite::Statement insert(*db, "INSERT INTO Metadata(key, value) VALUES('storeIdentifier', ?)");
                    insert.bind(1, newUuid());
                    insert.exec();
                    db->exec(fmt::format("PRAGMA user_version = {}", kStoreSchemaVersion));
                    transaction.commit();
                    made = true;
                }
            }
            if (!made && !isOurJournal(*db)) return notOurs();
        } else {
            // Another program's database may carry the same version number.
            if (!isOurJournal(*db)) return notOurs();
            configure(*db, busyTimeout);
            if (version < kStoreSchemaVersion) upgrade(*db);
        }
        makePrivate(file);
        sqlite3_db_config(db->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        std::string identifier =
            db->execAndGet("SELECT value FROM Metadata WHERE key = 'storeIdentifier'").getString();
        return OpenedStore{std::move(db), std::move(identifier)};
    } catch (const SQLite::Exception& e) {
        return std::unexpected(failure(kindOf(e), file, fmt::format(
            "The journal file {} cannot be opened: {}. The file was left untouched.", name, e.what())));
    } catch (const std::exception& e) {
        return std::unexpected(failure(Kind::other, file, fmt::format(
            "The journal file {} cannot be opened: {}. The file was left untouched.", name, e.what())));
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

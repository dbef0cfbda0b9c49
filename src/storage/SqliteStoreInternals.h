#pragma once

// The parts of the store that its role files share: the state background fetches share with it,
// the bulk change, the savepoint of one change, and the templates every role calls (change,
// resolve). Included only by the store's own .cpp files.

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "storage/RecordMapper.h"
#include "storage/SqliteStore.h"
#include "storage/StoreConnection.h"
#include "storage/StoreSchema.h"

namespace purso {

// What background fetches share with the store: they hold it weakly, so a fetch that finishes
// after the store has gone delivers nothing and caches nothing.
struct SqliteStore::Shared {
    std::filesystem::path file;
    std::string storeIdentifier;
    StoreSpaces spaces;
    std::chrono::milliseconds busyTimeout{5000};
    mutable std::mutex mutex;
    std::unordered_map<std::string, RecordArray> cache;
    // Bumped by every save; a fetch that started before a save must not cache its stale answer.
    std::uint64_t generation = 0;
    std::atomic<StoreFailureReason> lastFailure{StoreFailureReason::none};
    // A bulk change is open on some thread: ordinary changes are refused until it ends.
    std::atomic<bool> bulkRunning{false};
    // The journal's history: who makes the steps, the clock, the latest step made here, and
    // whom to tell of each.
    std::string origin;
    std::function<TimeStamp()> now;
    std::atomic<std::int64_t> lastStepMadeHere{0};
    JournalHistoryService::StepObserver stepObserver;

    void clearCache() {
        std::lock_guard lock(mutex);
        cache.clear();
        ++generation;
    }
};

// The step of one change, written in the change's transaction: its row in Step when it begins,
// the before images of what it changes or deletes as the change goes (call before the change's
// own statement), and at its end the rows it inserted (every row above the tables' sequences as
// they were when it began: the change holds the write lock throughout) and its description.
class SqliteStore::StepRecorder {
public:
    enum Op { changed = 0, deleted = 1, inserted = 2, changedAfter = 3 };

    StepRecorder(StoreConnection& c, JournalStep::Kind kind, const std::string& origin, TimeStamp now);
    std::int64_t id() const { return step_.id; }

    // The entries (a condition on Record r) or categories and subcategories (a condition on their
    // table) about to change or go.
    using Bind = std::function<void(SQLite::Statement&)>;
    // The parts of entries a change rewrites, for an undo to rewrite only those.
    enum Parts : unsigned { amount = 1, date = 2, note = 4, filing = 8, everything = 15 };
    void records(Op op, const std::string& where, const Bind& bind = {}, unsigned parts = everything);
    void categories(Op op, const std::string& where, const Bind& bind = {});
    void subcategories(Op op, const std::string& where, const Bind& bind = {});

    // The description: the entry's amount and names for a step of one entry, else names.
    void describe(std::optional<double> amount, std::string subject, std::string detail = {});
    // The count when it is not the entries inserted and logged.
    void setCount(std::int64_t count) { count_ = count; }
    void setKind(JournalStep::Kind kind) { step_.kind = kind; }
    // It set every entry aside (a replace's removal), this many.
    void setHeldEntries(std::int64_t count) { heldEntries_ = count; }
    // Every entry it changes is filed alike (its only change): a redo files them so again.
    void setUniformFiling(std::int64_t category, std::optional<std::int64_t> subcategory) {
        uniformFiling_ = {category, subcategory};
    }

    // Writes what the step inserted and its description; the step as it is kept.
    JournalStep finish();

private:
    StoreConnection& c_;
    JournalStep step_;
    std::optional<std::int64_t> count_;
    std::int64_t recordsAfter_ = 0, categoriesAfter_ = 0, subcategoriesAfter_ = 0;
    std::int64_t recordsLogged_ = 0, recordsChanged_ = 0, recordsDeleted_ = 0;
    std::int64_t logAfter_ = 0;  // the entries' log's last row when the step began
    std::optional<std::int64_t> heldEntries_;
    unsigned changedParts_ = 0;
    std::optional<std::pair<std::int64_t, std::optional<std::int64_t>>> uniformFiling_;
};

// The bulk change of an import: its own connection, owned by the thread that began it, and the
// lookups of buckets and names, so a million imported entries do not each query them again.
struct SqliteStore::BulkChange {
    explicit BulkChange(std::unique_ptr<StoreConnection> c) : connection(std::move(c)) {}
    std::unique_ptr<StoreConnection> connection;
    bool committed = false;
    // The last entry's row when the change began: the notes of the rows above it are indexed
    // by the final save.
    std::int64_t indexedUpTo = 0;
    std::map<std::pair<int, int>, std::int64_t> months;
    std::map<std::tuple<int, int, int>, std::int64_t> days;
    std::unordered_map<std::string, std::int64_t> categories;
    struct SubcategoryKeyHash {
        std::size_t operator()(const std::pair<std::int64_t, std::string>& key) const {
            return std::hash<std::string>()(key.second) * 31 + std::hash<std::int64_t>()(key.first);
        }
    };
    std::unordered_map<std::pair<std::int64_t, std::string>, std::int64_t, SubcategoryKeyHash> subcategories;
    // Categories this change made: none of their subcategories is stored yet.
    std::unordered_set<std::int64_t> madeCategories;
    // The buckets imported entries were filed in: the only counts the final save must redo,
    // unless the removal of everything ran (then every bucket is new anyway).
    std::set<std::int64_t> touchedDays;
    std::set<std::int64_t> touchedMonths;
    // Imported entries not yet written: they go in batches, since one statement per entry costs
    // more than the entry itself. Written before anything reads entries on this connection.
    struct PendingEntry {
        double amount = 0;
        double date = 0;
        std::optional<std::string> note;
        std::optional<std::string> noteFolded;
        std::int64_t category = 0;
        std::optional<std::int64_t> subcategory;
        std::int64_t day = 0;
        std::int64_t month = 0;
    };
    std::vector<PendingEntry> pending;
    // A batch failed to be written: the transaction may have lost part of it, so the final save
    // refuses and everything is rolled back.
    bool failed = false;
    // The step this bulk change is, begun with it; what it is comes with describeBulkChange,
    // else from whether it removed everything.
    std::unique_ptr<StepRecorder> step;
    std::optional<JournalStep::Kind> kind;
    std::string source;
    bool removedAll = false;

    void clearLookups() {
        months.clear();
        days.clear();
        categories.clear();
        subcategories.clear();
        madeCategories.clear();
    }
};

// One change as a transaction, or as a savepoint inside one already open: committed (released)
// when the change is saved, rolled back otherwise. Constructing it may throw (the connection
// refuses to begin, or another program held the write lock past the busy timeout); the store's
// change() catches that.
class SqliteStore::Change {
public:
    explicit Change(SQLite::Database& db) : db_(db) {
        outermost_ = sqlite3_get_autocommit(db_.getHandle()) != 0;
        // The write lock first. A change that began as a read (its lookups) could not wait for
        // another program's write: SQLite refuses to upgrade a reading transaction at once,
        // without the busy timeout, so the change would fail as "locked" after no wait at all.
        db_.exec(outermost_ ? "BEGIN IMMEDIATE" : "SAVEPOINT change");
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    ~Change() {
        if (!done_) rollback();
    }

    // Throws when the commit fails, after rolling back.
    void commit() {
        try {
            db_.exec(outermost_ ? "COMMIT" : "RELEASE change");
            done_ = true;
        } catch (const std::exception&) {
            rollback();
            throw;
        }
    }

    void rollback() noexcept {
        done_ = true;
        try {
            if (outermost_) {
                if (sqlite3_get_autocommit(db_.getHandle()) == 0) db_.exec("ROLLBACK");
            } else {
                db_.exec("ROLLBACK TO change");
                db_.exec("RELEASE change");
            }
        } catch (const std::exception&) {
        }
    }

private:
    SQLite::Database& db_;
    bool outermost_ = false;
    bool done_ = false;
};

// The names under which a step holds the entries it removed, and those its undo took away.
inline std::string heldRemovedName(std::int64_t step) { return "Removed" + std::to_string(step); }
inline std::string heldKeptName(std::int64_t step) { return "Kept" + std::to_string(step); }

// "Food" or "Food: Bakery": the names of an entry's category and subcategory.
std::string entryNames(StoreConnection& c, std::int64_t recordRow);

// The page cache of the import's connection, on the main connection while a large change runs;
// the connection's own size comes back afterwards (and with it the memory).
class WiderPageCache {
public:
    explicit WiderPageCache(SQLite::Database& db) : db_(db) {
        try {
            before_ = db_.execAndGet("PRAGMA cache_size").getInt64();
            db_.exec("PRAGMA cache_size = -" + std::to_string(kWidePageCacheKiB));
        } catch (const std::exception&) {
            before_.reset();
        }
    }
    ~WiderPageCache() {
        if (!before_) return;
        try {
            db_.exec("PRAGMA cache_size = " + std::to_string(*before_));
        } catch (const std::exception&) {
        }
    }
    WiderPageCache(const WiderPageCache&) = delete;
    WiderPageCache& operator=(const WiderPageCache&) = delete;

private:
    SQLite::Database& db_;
    std::optional<std::int64_t> before_;
};


template <class Kind>
constexpr const char* entityName();
template <> constexpr const char* entityName<Record>() { return "Record"; }
template <> constexpr const char* entityName<Category>() { return "Category"; }
template <> constexpr const char* entityName<Subcategory>() { return "Subcategory"; }
template <> constexpr const char* entityName<Day>() { return "Day"; }
template <> constexpr const char* entityName<Month>() { return "Month"; }

inline const std::string kRecordQuery = std::string("SELECT ") + RecordMapper::kColumns + " FROM Record";

inline void bindOptionalText(SQLite::Statement& s, int index, const std::optional<std::string>& text) {
    if (text) s.bind(index, *text);
    else s.bind(index);
}

// The first row's id, leaving the statement reset: a stepped statement left open would hold
// a read snapshot and hide other connections' commits.
inline std::optional<std::int64_t> firstId(SQLite::Statement& query) {
    std::optional<std::int64_t> id;
    if (query.executeStep()) id = query.getColumn(0).getInt64();
    query.reset();
    return id;
}


template <class Body>
StorageDone SqliteStore::change(StorageError onException, Body&& body) {
    if (!mainUsable(true)) return std::unexpected(Error::contextNotSaved);
    pendingStep_.reset();
    // A savepoint that cannot begin, or a commit that fails, is a failed save; a step of the
    // change itself that fails is the change's own failure.
    for (int attempt = 0;; ++attempt) {
        bool inBody = false;
        try {
            Change change(main_->db());
            {
                // Runs before the rollback: a statement stopped half-way (busy, disk full) would keep
                // it from running ("SQL statements in progress").
                struct ResetStatements {
                    StoreConnection& c;
                    ~ResetStatements() { c.resetStatements(); }
                } resetStatements{*main_};
                inBody = true;
                if (StorageDone done = body(); !done) return done;
                inBody = false;
            }
            shared_->clearCache();
            change.commit();
            if (auto step = std::exchange(pendingStep_, std::nullopt)) stepSaved(*step);
            return {};
        } catch (const std::exception& error) {
            // Another program changed the schema (a bulk change drops and makes its triggers
            // again) since a statement of this connection was prepared, and SQLite could not
            // prepare it again inside the change ("no such table"). A change of its own was rolled
            // back whole (the connection is out of any transaction): once more, with every
            // statement prepared afresh.
            const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error);
            if (sqlite && (sqlite->getErrorCode() & 0xff) == SQLITE_SCHEMA && attempt == 0 &&
                sqlite3_get_autocommit(main_->db().getHandle())) {
                main_->forgetStatements();
                continue;
            }
            noteFailure(error);
            return std::unexpected(inBody ? onException : Error::contextNotSaved);
        }
    }
}

template <class Kind>
std::optional<std::int64_t> SqliteStore::resolve(const Identifier<Kind>& id) {
    const auto* space = id.space();
    const auto& spaces = shared_->spaces;
    const IdentifierSpace* expected = nullptr;
    if constexpr (std::is_same_v<Kind, Record>) expected = spaces.record;
    if constexpr (std::is_same_v<Kind, Category>) expected = spaces.category;
    if constexpr (std::is_same_v<Kind, Subcategory>) expected = spaces.subcategory;
    if constexpr (std::is_same_v<Kind, Day>) expected = spaces.day;
    if constexpr (std::is_same_v<Kind, Month>) expected = spaces.month;
    if (space && space == expected) {
        // Made by this store: no text to parse, only the row's existence to check.
        if (id.row() <= 0 || !main_->owned()) return std::nullopt;
        try {
            SQLite::Statement exists(main_->db(), std::string("SELECT 1 FROM ") + entityName<Kind>() + " WHERE id = ?");
            exists.bind(1, id.row());
            return exists.executeStep() ? std::optional(id.row()) : std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return resolve(id.rawValue(), entityName<Kind>());
}

}  // namespace purso

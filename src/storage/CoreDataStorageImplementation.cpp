#include "storage/CoreDataStorageImplementation.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

#include "model/DateFunctions.h"
#include "platform/BackgroundQueue.h"
#include "storage/RawStatement.h"
#include "storage/RecordMapper.h"
#include "storage/StoreConnection.h"
#include "storage/StoreSchema.h"
#include "storage/TextMatching.h"

namespace purso {

// What background fetches share with the store: they hold it weakly, so a fetch that finishes
// after the store has gone delivers nothing and caches nothing.
struct CoreDataStorageImplementation::Shared {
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

    void clearCache() {
        std::lock_guard lock(mutex);
        cache.clear();
        ++generation;
    }
};

// The bulk change of an import: its own connection, owned by the thread that began it, and the
// lookups of buckets and names, so a million imported entries do not each query them again.
struct CoreDataStorageImplementation::BulkChange {
    explicit BulkChange(std::unique_ptr<StoreConnection> c) : connection(std::move(c)) {}
    std::unique_ptr<StoreConnection> connection;
    bool committed = false;
    std::map<std::pair<int, int>, std::int64_t> months;
    std::map<std::tuple<int, int, int>, std::int64_t> days;
    std::unordered_map<std::string, std::int64_t> categories;
    std::map<std::pair<std::int64_t, std::string>, std::int64_t> subcategories;
    // The buckets imported entries were filed in: the only counts the final save must redo,
    // unless the removal of everything ran (then every bucket is new anyway).
    std::set<std::int64_t> touchedDays;
    std::set<std::int64_t> touchedMonths;

    void clearLookups() {
        months.clear();
        days.clear();
        categories.clear();
        subcategories.clear();
    }
};

// One change as a savepoint: released when the change is saved, rolled back otherwise. The
// outermost savepoint is the transaction itself, so releasing it commits. Constructing it may
// throw (the connection refuses to begin); the store's change() catches that.
class CoreDataStorageImplementation::Change {
public:
    explicit Change(SQLite::Database& db) : db_(db) {
        outermost_ = sqlite3_get_autocommit(db_.getHandle()) != 0;
        db_.exec("SAVEPOINT change");
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    ~Change() {
        if (!done_) rollback();
    }

    // Throws when the commit fails, after rolling back.
    void commit() {
        try {
            db_.exec("RELEASE change");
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

namespace {

constexpr const char* kRecordEntity = "Record";
constexpr const char* kCategoryEntity = "Category";
constexpr const char* kSubcategoryEntity = "Subcategory";
constexpr const char* kDayEntity = "Day";
constexpr const char* kMonthEntity = "Month";

template <class Kind>
constexpr const char* entityName();
template <> constexpr const char* entityName<Record>() { return kRecordEntity; }
template <> constexpr const char* entityName<Category>() { return kCategoryEntity; }
template <> constexpr const char* entityName<Subcategory>() { return kSubcategoryEntity; }
template <> constexpr const char* entityName<Day>() { return kDayEntity; }
template <> constexpr const char* entityName<Month>() { return kMonthEntity; }

const std::string kRecordQuery = std::string("SELECT ") + RecordMapper::kColumns + " FROM Record";

void bindOptionalText(SQLite::Statement& s, int index, const std::optional<std::string>& text) {
    if (text) s.bind(index, *text);
    else s.bind(index);
}

// The whole text read as a single-precision number in the C locale, or nothing: no white space
// around it, no decimal comma.
std::optional<float> singlePrecisionNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char* end = nullptr;
    const float value = strtof_l(text.c_str(), &end, cLocale);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

// The first row's id, leaving the statement reset: a stepped statement left open would hold
// a read snapshot and hide other connections' commits.
std::optional<std::int64_t> firstId(SQLite::Statement& query) {
    std::optional<std::int64_t> id;
    if (query.executeStep()) id = query.getColumn(0).getInt64();
    query.reset();
    return id;
}

// Large result lists are filled once, front to back: huge pages make that first touch of
// fresh memory several times cheaper. Only a hint; nothing depends on it.
void adviseHugePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    if (bytes < 4 * kHugePage) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Newest first, as the date index would give them: equal dates by row, later rows first. Entries
// usually come out of the table oldest first, and then a reversal is all it takes.
void sortNewestFirst(std::vector<Record>& records) {
    auto older = [](const Record& a, const Record& b) {
        return a.data.date < b.data.date || (a.data.date == b.data.date && a.id.row() < b.id.row());
    };
    if (std::is_sorted(records.begin(), records.end(), older)) {
        std::reverse(records.begin(), records.end());
        return;
    }
    std::sort(records.begin(), records.end(), [&](const Record& a, const Record& b) { return older(b, a); });
}

std::string placeholders(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += i ? ", ?" : "?";
    return text;
}

}  // namespace

std::expected<std::unique_ptr<CoreDataStorageImplementation>, std::string> CoreDataStorageImplementation::open(
    const std::filesystem::path& file, BackgroundQueue& queue, StoreOptions options) {
    auto opened = openStoreFile(file, options.busyTimeout);
    if (!opened) return std::unexpected(opened.error());
    auto shared = std::make_shared<Shared>();
    shared->file = file;
    shared->storeIdentifier = opened->storeIdentifier;
    shared->spaces = StoreSpaces::forStore(opened->storeIdentifier);
    shared->busyTimeout = options.busyTimeout;
    auto main = std::make_unique<StoreConnection>(std::move(opened->database), "main");
    auto store = std::unique_ptr<CoreDataStorageImplementation>(
        new CoreDataStorageImplementation(std::move(main), std::move(shared), queue));
    // The first look at the change counter: later looks tell other writers' commits.
    store->main_->changedElsewhere();
    return store;
}

CoreDataStorageImplementation::CoreDataStorageImplementation(std::unique_ptr<StoreConnection> main,
                                                             std::shared_ptr<Shared> shared, BackgroundQueue& queue)
    : main_(std::move(main)), shared_(std::move(shared)), queue_(queue) {}

CoreDataStorageImplementation::~CoreDataStorageImplementation() {
    // An unfinished bulk change is dropped with its connection (rolled back by SQLite).
    bulk_.reset();
    shared_->bulkRunning = false;
}

const std::string& CoreDataStorageImplementation::storeIdentifier() const { return shared_->storeIdentifier; }

StoreFailureReason CoreDataStorageImplementation::lastFailureReason() const { return shared_->lastFailure.load(); }

void CoreDataStorageImplementation::noteFailure(StoreFailureReason reason) const { shared_->lastFailure = reason; }

void CoreDataStorageImplementation::noteFailure(const std::exception& error) const {
    if (const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error))
        noteFailure(failureReason(sqlite->getExtendedErrorCode()));
    else
        noteFailure(StoreFailureReason::other);
}

std::size_t CoreDataStorageImplementation::cachedQueryCount() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->cache.size();
}

bool CoreDataStorageImplementation::mainUsable(bool forChange) {
    if (!main_->owned()) {
        noteFailure(StoreFailureReason::wrongThread);
        return false;
    }
    if (forChange && shared_->bulkRunning) {
        // The bulk change holds the write lock until its end; waiting would freeze the caller.
        noteFailure(StoreFailureReason::busy);
        return false;
    }
    return true;
}

CoreDataStorageImplementation::BulkChange* CoreDataStorageImplementation::ownBulk() {
    if (!shared_->bulkRunning || !bulk_) return nullptr;
    if (!bulk_->connection->owned()) {
        noteFailure(StoreFailureReason::wrongThread);
        return nullptr;
    }
    return bulk_.get();
}

template <class Body>
StorageDone CoreDataStorageImplementation::change(StorageError onException, Body&& body) {
    if (!mainUsable(true)) return std::unexpected(_Error::contextNotSaved);
    // A savepoint that cannot begin, or a commit that fails, is a failed save; a step of the
    // change itself that fails is the change's own failure.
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
        return {};
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(inBody ? onException : _Error::contextNotSaved);
    }
}

void CoreDataStorageImplementation::dropCacheIfChangedElsewhere() {
    if (main_->changedElsewhere()) shared_->clearCache();
}

// ---- identifiers ----

std::optional<std::int64_t> CoreDataStorageImplementation::resolve(const std::string& rawValue, const char* entity) {
    const std::string prefix = StoreSpaces::prefix(shared_->storeIdentifier, entity);
    if (rawValue.size() <= prefix.size() || rawValue.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string_view digits(rawValue.data() + prefix.size(), rawValue.size() - prefix.size());
    // Only the canonical text names an object: no sign, no leading zero, no trailing bytes.
    if (digits.size() > 18 || digits.front() == '0') return std::nullopt;
    std::int64_t row = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        row = row * 10 + (c - '0');
    }
    if (!main_->owned()) return std::nullopt;
    try {
        SQLite::Statement exists(main_->db(), std::string("SELECT 1 FROM ") + entity + " WHERE id = ?");
        exists.bind(1, row);
        if (!exists.executeStep()) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return row;
}

template <class Kind>
std::optional<std::int64_t> CoreDataStorageImplementation::resolve(const Identifier<Kind>& id) {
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

// ---- the bulk change ----

StorageDone CoreDataStorageImplementation::openImportContext() {
    if (bulk_ && shared_->bulkRunning) {
        if (!ownBulk()) return std::unexpected(_Error::contextNotSaved);
        return {};
    }
    bool expected = false;
    if (!shared_->bulkRunning.compare_exchange_strong(expected, true)) {
        // Another thread's bulk change runs; this store makes one at a time.
        noteFailure(StoreFailureReason::busy);
        return std::unexpected(_Error::contextNotSaved);
    }
    try {
        auto connection = std::make_unique<StoreConnection>(openWriteConnection(shared_->file, shared_->busyTimeout),
                                                            "bulk change");
        // The write lock now, not at the first insert: a busy journal fails here, before any work.
        connection->db().exec("BEGIN IMMEDIATE");
        try {
            // Counting every inserted or deleted entry one at a time costs more than counting
            // once at the end; the triggers come back with the final save, or with the rollback.
            connection->db().exec("DROP TRIGGER IF EXISTS RecordInserted; DROP TRIGGER IF EXISTS RecordDeleted");
        } catch (const std::exception&) {
            connection->db().exec("ROLLBACK");
            throw;
        }
        bulk_ = std::make_unique<BulkChange>(std::move(connection));
        return {};
    } catch (const std::exception& error) {
        noteFailure(error);
        bulk_.reset();
        shared_->bulkRunning = false;
        return std::unexpected(_Error::contextNotSaved);
    }
}

void CoreDataStorageImplementation::commitImportContext() {
    // The bulk change stays one transaction; the save that follows commits it.
}

void CoreDataStorageImplementation::endBulk() {
    if (!bulk_ || !bulk_->connection->owned()) return;
    bulk_->connection->resetStatements();
    if (!bulk_->committed) {
        try {
            auto& db = bulk_->connection->db();
            if (sqlite3_get_autocommit(db.getHandle()) == 0) db.exec("ROLLBACK");
        } catch (const std::exception&) {
            // Closing the connection rolls back whatever is still open.
        }
    }
    bulk_.reset();
    shared_->bulkRunning = false;
}

void CoreDataStorageImplementation::abandonImportContext() {
    if (!bulk_) return;
    endBulk();
    shared_->clearCache();
}

StorageDone CoreDataStorageImplementation::save() {
    shared_->clearCache();
    if (!bulk_) return {};
    auto* bulk = ownBulk();
    if (!bulk) return std::unexpected(_Error::contextNotSaved);
    auto& db = bulk->connection->db();
    try {
        // Only the buckets imports filed entries in can have changed counts; after a removal of
        // everything those are all the buckets there are.
        SQLite::Statement day(db, "UPDATE Day SET recordCount = (SELECT count(*) FROM Record WHERE toDay = ?1) WHERE id = ?1");
        for (auto id : bulk->touchedDays) {
            day.reset();
            day.bind(1, id);
            day.exec();
        }
        SQLite::Statement month(db,
                                "UPDATE Month SET recordCount = (SELECT count(*) FROM Record WHERE toMonth = ?1) WHERE id = ?1");
        for (auto id : bulk->touchedMonths) {
            month.reset();
            month.bind(1, id);
            month.exec();
        }
        deleteEmptyBuckets(*bulk->connection);
        db.exec(kCountTriggers);
        db.exec("COMMIT");
        bulk->committed = true;
    } catch (const std::exception& error) {
        noteFailure(error);
        endBulk();
        shared_->clearCache();
        return std::unexpected(_Error::contextNotSaved);
    }
    endBulk();
    shared_->clearCache();
    return {};
}

// ---- buckets ----

std::optional<std::int64_t> CoreDataStorageImplementation::monthBucket(StoreConnection& c, BulkChange* bulk, int year,
                                                                      int month) {
    if (bulk) {
        if (auto it = bulk->months.find({year, month}); it != bulk->months.end()) return it->second;
    }
    auto& find = c.statement("SELECT id FROM Month WHERE year = ? AND month = ? LIMIT 1");
    find.bind(1, year);
    find.bind(2, month);
    std::int64_t id = 0;
    if (auto found = firstId(find)) {
        id = *found;
    } else {
        auto& insert = c.statement("INSERT INTO Month(year, month) VALUES(?, ?)");
        insert.bind(1, year);
        insert.bind(2, month);
        if (insert.exec() != 1) return std::nullopt;
        id = c.db().getLastInsertRowid();
    }
    if (bulk) {
        bulk->months[{year, month}] = id;
        bulk->touchedMonths.insert(id);
    }
    return id;
}

std::optional<std::int64_t> CoreDataStorageImplementation::dayBucket(StoreConnection& c, BulkChange* bulk, int year,
                                                                    int month, int day) {
    if (bulk) {
        if (auto it = bulk->days.find({year, month, day}); it != bulk->days.end()) return it->second;
    }
    auto& find = c.statement("SELECT id FROM Day WHERE year = ? AND month = ? AND day = ? LIMIT 1");
    find.bind(1, year);
    find.bind(2, month);
    find.bind(3, day);
    std::int64_t id = 0;
    if (auto found = firstId(find)) {
        id = *found;
    } else {
        auto& insert = c.statement("INSERT INTO Day(year, month, day) VALUES(?, ?, ?)");
        insert.bind(1, year);
        insert.bind(2, month);
        insert.bind(3, day);
        if (insert.exec() != 1) return std::nullopt;
        id = c.db().getLastInsertRowid();
    }
    if (bulk) {
        bulk->days[{year, month, day}] = id;
        bulk->touchedDays.insert(id);
    }
    return id;
}

void CoreDataStorageImplementation::deleteEmptyBuckets(StoreConnection& c) {
    // Asks the entries rather than the counts, which a bulk change only brings up to date at
    // its end. A few thousand index probes at most.
    c.db().exec("DELETE FROM Day WHERE NOT EXISTS (SELECT 1 FROM Record WHERE toDay = Day.id)");
    c.db().exec("DELETE FROM Month WHERE NOT EXISTS (SELECT 1 FROM Record WHERE toMonth = Month.id)");
}

// ---- categories and subcategories ----

StorageResult<std::vector<Category>> CoreDataStorageImplementation::listCategories(
    std::optional<std::string_view> text) {
    if (!mainUsable(false)) return std::unexpected(_Error::fetchFailed);
    try {
        std::string needle;
        const bool filtered = text && !trimmed(*text).empty();
        if (filtered) needle = foldedForSearch(*text);
        std::vector<Category> result;
        SQLite::Statement query(main_->db(), "SELECT id, name FROM Category");
        while (query.executeStep()) {
            auto category = RecordMapper::makeCategory(query, shared_->spaces);
            if (!category) continue;
            if (filtered && !containsFolded(foldedForSearch(category->data.name), needle)) continue;
            result.push_back(std::move(*category));
        }
        sortByLocalizedName<Category>(result, [](const Category& c) -> const std::string& { return c.data.name; });
        return result;
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(_Error::fetchFailed);
    }
}

StorageResult<std::vector<Category>> CoreDataStorageImplementation::categories() { return listCategories(std::nullopt); }

StorageResult<std::vector<Category>> CoreDataStorageImplementation::categoriesMatching(std::string_view text) {
    return listCategories(text);
}

StorageResult<std::vector<Subcategory>> CoreDataStorageImplementation::listSubcategories(
    const Identifier<Category>& category, std::optional<std::string_view> text) {
    const auto row = resolve(category);
    if (!row) return std::unexpected(_Error::gettingObjectByIdFailed);
    try {
        std::string needle;
        const bool filtered = text && !trimmed(*text).empty();
        if (filtered) needle = foldedForSearch(*text);
        std::vector<Subcategory> result;
        SQLite::Statement query(main_->db(), "SELECT id, name FROM Subcategory WHERE heldBy = ?");
        query.bind(1, *row);
        while (query.executeStep()) {
            auto subcategory = RecordMapper::makeSubcategory(query, shared_->spaces);
            if (!subcategory) continue;
            if (filtered && !containsFolded(foldedForSearch(subcategory->data.name), needle)) continue;
            result.push_back(std::move(*subcategory));
        }
        sortByLocalizedName<Subcategory>(result,
                                         [](const Subcategory& s) -> const std::string& { return s.data.name; });
        return result;
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(_Error::fetchFailed);
    }
}

StorageResult<std::vector<Subcategory>> CoreDataStorageImplementation::subcategories(
    const Identifier<Category>& category) {
    return listSubcategories(category, std::nullopt);
}

StorageResult<std::vector<Subcategory>> CoreDataStorageImplementation::subcategoriesMatching(
    const Identifier<Category>& category, std::string_view text) {
    return listSubcategories(category, text);
}

bool CoreDataStorageImplementation::categoryNameTaken(std::string_view name) {
    if (!mainUsable(false)) return true;
    try {
        SQLite::Statement query(main_->db(), "SELECT name FROM Category WHERE name IS NOT NULL");
        while (query.executeStep())
            if (sameName(query.getColumn(0).getString(), name)) return true;
        return false;
    } catch (const std::exception&) {
        return true;  // names that cannot be read cannot be shown to be free
    }
}

std::optional<bool> CoreDataStorageImplementation::subcategoryNameTaken(std::int64_t category,
                                                                       std::string_view name) {
    if (!mainUsable(false)) return std::nullopt;
    try {
        SQLite::Statement query(main_->db(), "SELECT name FROM Subcategory WHERE heldBy = ? AND name IS NOT NULL");
        query.bind(1, category);
        while (query.executeStep())
            if (sameName(query.getColumn(0).getString(), name)) return true;
        return false;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

StorageDone CoreDataStorageImplementation::createCategory(std::string_view name) {
    if (categoryNameTaken(name)) return std::unexpected(_Error::anObjectWithTheSameNameAlreadyExists);
    return change(_Error::insertNewObjectFailed, [&]() -> StorageDone {
        SQLite::Statement insert(main_->db(), "INSERT INTO Category(name) VALUES(?)");
        insert.bind(1, composedName(name));
        insert.exec();
        return {};
    });
}

StorageDone CoreDataStorageImplementation::writeName(const char* sql, std::int64_t row, std::string_view name) {
    return change(_Error::contextNotSaved, [&]() -> StorageDone {
        SQLite::Statement update(main_->db(), sql);
        update.bind(1, composedName(name));
        update.bind(2, row);
        update.exec();
        return {};
    });
}

StorageDone CoreDataStorageImplementation::renameCategory(const Identifier<Category>& category,
                                                          std::string_view name) {
    if (categoryNameTaken(name)) return std::unexpected(_Error::anObjectWithTheSameNameAlreadyExists);
    const auto row = resolve(category);
    if (!row) return std::unexpected(_Error::gettingObjectByIdFailed);
    return writeName("UPDATE Category SET name = ? WHERE id = ?", *row, name);
}

StorageDone CoreDataStorageImplementation::deleteCategory(const Identifier<Category>& category) {
    const auto row = resolve(category);
    if (!row) return std::unexpected(_Error::gettingObjectByIdFailed);
    return change(_Error::contextNotSaved, [&]() -> StorageDone {
        auto& db = main_->db();
        SQLite::Statement records(db, "DELETE FROM Record WHERE toCategory = ?");
        records.bind(1, *row);
        records.exec();
        // Entries filed elsewhere keep living without the subcategory that goes.
        SQLite::Statement detach(db,
                                 "UPDATE Record SET toSubcategory = NULL WHERE toSubcategory IN "
                                 "(SELECT id FROM Subcategory WHERE heldBy = ?)");
        detach.bind(1, *row);
        detach.exec();
        SQLite::Statement subcategories(db, "DELETE FROM Subcategory WHERE heldBy = ?");
        subcategories.bind(1, *row);
        subcategories.exec();
        SQLite::Statement self(db, "DELETE FROM Category WHERE id = ?");
        self.bind(1, *row);
        self.exec();
        deleteEmptyBuckets(*main_);
        return {};
    });
}

std::optional<int> CoreDataStorageImplementation::countOf(const char* sql, std::optional<std::int64_t> row) {
    if (!row || !mainUsable(false)) return std::nullopt;
    try {
        SQLite::Statement count(main_->db(), sql);
        count.bind(1, *row);
        if (!count.executeStep()) return std::nullopt;
        return count.getColumn(0).getInt();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int> CoreDataStorageImplementation::subcategoriesCount(const Identifier<Category>& category) {
    return countOf("SELECT count(*) FROM Subcategory WHERE heldBy = ?", resolve(category));
}

std::optional<int> CoreDataStorageImplementation::categoryRecordsCount(const Identifier<Category>& category) {
    return countOf("SELECT count(*) FROM Record WHERE toCategory = ?", resolve(category));
}

std::optional<int> CoreDataStorageImplementation::subcategoryRecordsCount(const Identifier<Subcategory>& subcategory) {
    return countOf("SELECT count(*) FROM Record WHERE toSubcategory = ?", resolve(subcategory));
}

StorageDone CoreDataStorageImplementation::createSubcategory(std::string_view name,
                                                             const Identifier<Category>& category) {
    const auto row = resolve(category);
    // A category that cannot be found cannot be shown to have the name free.
    const auto taken = row ? subcategoryNameTaken(*row, name) : std::nullopt;
    if (!taken || *taken) return std::unexpected(_Error::anObjectWithTheSameNameAlreadyExists);
    return change(_Error::insertNewObjectFailed, [&]() -> StorageDone {
        SQLite::Statement insert(main_->db(), "INSERT INTO Subcategory(name, heldBy) VALUES(?, ?)");
        insert.bind(1, composedName(name));
        insert.bind(2, *row);
        insert.exec();
        return {};
    });
}

StorageDone CoreDataStorageImplementation::renameSubcategory(const Identifier<Subcategory>& subcategory,
                                                             std::string_view name) {
    const auto row = resolve(subcategory);
    if (!row) return std::unexpected(_Error::gettingObjectByIdFailed);
    std::optional<std::int64_t> category;
    try {
        SQLite::Statement heldBy(main_->db(), "SELECT heldBy FROM Subcategory WHERE id = ?");
        heldBy.bind(1, *row);
        if (heldBy.executeStep() && !heldBy.isColumnNull(0)) category = heldBy.getColumn(0).getInt64();
    } catch (const std::exception&) {
    }
    if (!category) return std::unexpected(_Error::gettingObjectByIdFailed);
    const auto categoryRow = resolve(Identifier<Category>(shared_->spaces.category, *category));
    const auto taken = categoryRow ? subcategoryNameTaken(*categoryRow, name) : std::nullopt;
    if (!taken || *taken) return std::unexpected(_Error::anObjectWithTheSameNameAlreadyExists);
    return writeName("UPDATE Subcategory SET name = ? WHERE id = ?", *row, name);
}

StorageDone CoreDataStorageImplementation::deleteSubcategory(const Identifier<Subcategory>& subcategory) {
    // The entries go with it, not to the bare category.
    return deleteWithEntries(resolve(subcategory), "DELETE FROM Record WHERE toSubcategory = ?",
                             "DELETE FROM Subcategory WHERE id = ?");
}

std::optional<std::int64_t> CoreDataStorageImplementation::categoryNamed(StoreConnection& c, BulkChange* bulk,
                                                                        std::string_view name) {
    // Names are kept composed (NFC), so "Café" typed on one system and imported from another is
    // one category.
    const std::string key = composedName(name);
    if (bulk) {
        if (auto it = bulk->categories.find(key); it != bulk->categories.end()) return it->second;
    }
    auto& find = c.statement("SELECT id FROM Category WHERE name = ? LIMIT 1");
    find.bind(1, key);
    std::optional<std::int64_t> id = firstId(find);
    if (!id) {
        // A name stored decomposed by an older version.
        SQLite::Statement all(c.db(), "SELECT id, name FROM Category WHERE name IS NOT NULL");
        while (!id && all.executeStep())
            if (composedName(all.getColumn(1).getString()) == key) id = all.getColumn(0).getInt64();
    }
    if (!id) {
        auto& insert = c.statement("INSERT INTO Category(name) VALUES(?)");
        insert.bind(1, key);
        if (insert.exec() != 1) return std::nullopt;
        id = c.db().getLastInsertRowid();
    }
    if (bulk) bulk->categories[key] = *id;
    return id;
}

std::optional<std::int64_t> CoreDataStorageImplementation::subcategoryNamed(StoreConnection& c, BulkChange* bulk,
                                                                           std::int64_t category,
                                                                           std::string_view name) {
    std::pair<std::int64_t, std::string> key{category, composedName(name)};
    if (bulk) {
        if (auto it = bulk->subcategories.find(key); it != bulk->subcategories.end()) return it->second;
    }
    auto& find = c.statement("SELECT id FROM Subcategory WHERE heldBy = ? AND name = ? LIMIT 1");
    find.bind(1, category);
    find.bind(2, key.second);
    std::optional<std::int64_t> id = firstId(find);
    if (!id) {
        SQLite::Statement all(c.db(), "SELECT id, name FROM Subcategory WHERE heldBy = ? AND name IS NOT NULL");
        all.bind(1, category);
        while (!id && all.executeStep())
            if (composedName(all.getColumn(1).getString()) == key.second) id = all.getColumn(0).getInt64();
    }
    if (!id) {
        auto& insert = c.statement("INSERT INTO Subcategory(name, heldBy) VALUES(?, ?)");
        insert.bind(1, key.second);
        insert.bind(2, category);
        if (insert.exec() != 1) return std::nullopt;
        id = c.db().getLastInsertRowid();
    }
    if (bulk) bulk->subcategories[std::move(key)] = *id;
    return id;
}

// ---- entries ----

StorageDone CoreDataStorageImplementation::writeRecord(const Identifier<Record>* record, const Record::Data& data) {
    const Day::Data when = dayComponents(data.date);
    const auto month = monthBucket(*main_, nullptr, when.year, when.month);
    if (!month) return std::unexpected(_Error::getOrCreateNewObjectFailed);
    const auto day = dayBucket(*main_, nullptr, when.year, when.month, when.day);
    if (!day) return std::unexpected(_Error::getOrCreateNewObjectFailed);
    const auto category = resolve(data.category.id);
    if (!category) return std::unexpected(_Error::gettingObjectByIdFailed);
    std::optional<std::int64_t> subcategory;
    if (data.subcategory) {
        subcategory = resolve(data.subcategory->id);
        if (!subcategory) return std::unexpected(_Error::gettingObjectByIdFailed);
    }
    std::optional<std::int64_t> existing;
    if (record) {
        existing = resolve(*record);
        if (!existing) return std::unexpected(_Error::gettingObjectByIdFailed);
    }

    auto& write = existing ? main_->statement(
                                 "UPDATE Record SET sum = ?, date = ?, note = ?, noteFolded = ?, toCategory = ?, "
                                 "toSubcategory = ?, toDay = ?, toMonth = ? WHERE id = ?")
                           : main_->statement(
                                 "INSERT INTO Record(sum, date, note, noteFolded, toCategory, toSubcategory, toDay, "
                                 "toMonth) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    write.bind(1, data.amount);
    write.bind(2, data.date);
    bindOptionalText(write, 3, data.note);
    bindOptionalText(write, 4, data.note ? std::optional(foldedForSearch(*data.note)) : std::nullopt);
    write.bind(5, *category);
    if (subcategory) write.bind(6, *subcategory);
    else write.bind(6);
    write.bind(7, *day);
    write.bind(8, *month);
    if (existing) write.bind(9, *existing);
    if (write.exec() != 1)
        return std::unexpected(existing ? _Error::gettingObjectByIdFailed : _Error::insertNewObjectFailed);
    if (existing) deleteEmptyBuckets(*main_);
    return {};
}

StorageDone CoreDataStorageImplementation::addRecord(const Record::Data& data) {
    // A non-finite amount or date could not be read back; refuse it rather than store a ghost.
    if (!std::isfinite(data.amount) || !std::isfinite(data.date)) return std::unexpected(_Error::insertNewObjectFailed);
    return change(_Error::insertNewObjectFailed, [&] { return writeRecord(nullptr, data); });
}

StorageDone CoreDataStorageImplementation::updateRecord(const Identifier<Record>& record, const Record::Data& data) {
    if (!std::isfinite(data.amount) || !std::isfinite(data.date)) return std::unexpected(_Error::insertNewObjectFailed);
    return change(_Error::contextNotSaved, [&] { return writeRecord(&record, data); });
}

StorageDone CoreDataStorageImplementation::deleteRecord(const Identifier<Record>& record) {
    const auto row = resolve(record);
    if (!row) return std::unexpected(_Error::gettingObjectByIdFailed);
    return change(_Error::contextNotSaved, [&]() -> StorageDone {
        auto& remove = main_->statement("DELETE FROM Record WHERE id = ?");
        remove.bind(1, *row);
        remove.exec();
        deleteEmptyBuckets(*main_);
        return {};
    });
}

StorageDone CoreDataStorageImplementation::deleteWithEntries(std::optional<std::int64_t> row, const char* deleteEntries,
                                                        const char* deleteSelf) {
    if (!row) return std::unexpected(_Error::gettingObjectByIdFailed);
    return change(_Error::contextNotSaved, [&]() -> StorageDone {
        SQLite::Statement records(main_->db(), deleteEntries);
        records.bind(1, *row);
        records.exec();
        SQLite::Statement self(main_->db(), deleteSelf);
        self.bind(1, *row);
        self.exec();
        deleteEmptyBuckets(*main_);
        return {};
    });
}

StorageDone CoreDataStorageImplementation::deleteDay(const Identifier<Day>& day) {
    return deleteWithEntries(resolve(day), "DELETE FROM Record WHERE toDay = ?", "DELETE FROM Day WHERE id = ?");
}

StorageDone CoreDataStorageImplementation::deleteMonth(const Identifier<Month>& month) {
    return deleteWithEntries(resolve(month), "DELETE FROM Record WHERE toMonth = ?", "DELETE FROM Month WHERE id = ?");
}

// ---- journal queries ----

std::vector<Record> CoreDataStorageImplementation::queryRecords(StoreConnection& c, const std::string& sql,
                                                                const std::function<void(RawStatement&)>& bind) {
    RecordMapper mapper(c.db(), shared_->spaces);
    RawStatement query(c.db().getHandle(), sql);
    bind(query);
    std::vector<Record> records;
    while (query.step())
        if (auto record = mapper.map(query.handle())) records.push_back(std::move(*record));
    return records;
}

StorageResult<std::vector<Month>> CoreDataStorageImplementation::months() {
    if (!mainUsable(false)) return std::unexpected(_Error::fetchFailed);
    try {
        std::vector<Month> result;
        SQLite::Statement query(main_->db(), "SELECT id, year, month, recordCount FROM Month ORDER BY year DESC, month DESC");
        while (query.executeStep())
            if (auto month = RecordMapper::makeMonth(query, shared_->spaces)) result.push_back(std::move(*month));
        return result;
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(_Error::fetchFailed);
    }
}

StorageResult<std::vector<Day>> CoreDataStorageImplementation::days(const Identifier<Month>& month) {
    const auto row = resolve(month);
    if (!row) return std::unexpected(_Error::gettingObjectByIdFailed);
    try {
        SQLite::Statement read(main_->db(), "SELECT id, year, month, recordCount FROM Month WHERE id = ?");
        read.bind(1, *row);
        if (!read.executeStep()) return std::unexpected(_Error::gettingObjectByIdFailed);
        const auto value = RecordMapper::makeMonth(read, shared_->spaces);
        if (!value) return std::unexpected(_Error::transformationFromCoreDataObjectFailed);
        std::vector<Day> result;
        SQLite::Statement query(main_->db(),
                                "SELECT id, year, month, day, recordCount FROM Day WHERE month = ? AND year = ? "
                                "ORDER BY year DESC, month DESC, day DESC");
        query.bind(1, value->data.month);
        query.bind(2, value->data.year);
        while (query.executeStep())
            if (auto day = RecordMapper::makeDay(query, shared_->spaces)) result.push_back(std::move(*day));
        return result;
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(_Error::fetchFailed);
    }
}

StorageResult<std::vector<Record>> CoreDataStorageImplementation::dayRecords(const Identifier<Day>& day) {
    const auto row = resolve(day);
    if (!row) return std::unexpected(_Error::gettingObjectByIdFailed);
    try {
        return queryRecords(*main_, kRecordQuery + " WHERE toDay = ? ORDER BY date DESC",
                            [&](RawStatement& s) { s.bind(1, *row); });
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(_Error::fetchFailed);
    }
}

StorageResult<std::vector<Record>> CoreDataStorageImplementation::searchRecords(std::string_view text) {
    if (!mainUsable(false)) return std::unexpected(_Error::fetchFailed);
    const std::string untrimmed(text);
    if (trimmed(untrimmed).empty()) return std::vector<Record>{};
    const std::string needle = foldedForSearch(untrimmed);
    const auto number = singlePrecisionNumber(untrimmed);

    std::vector<std::string> parts;
    if (!needle.empty()) parts.push_back("instr(noteFolded, ?) > 0");
    if (number) parts.push_back("sum = ? OR sum = ?");
    if (parts.empty()) return std::vector<Record>{};
    std::string sql = kRecordQuery + " WHERE ";
    for (std::size_t i = 0; i < parts.size(); ++i) sql += (i ? " OR " : "") + parts[i];
    sql += " ORDER BY date DESC";
    try {
        return queryRecords(*main_, sql, [&](RawStatement& s) {
            int index = 1;
            if (!needle.empty()) s.bind(index++, needle);
            if (number) {
                s.bind(index++, static_cast<double>(*number));
                s.bind(index++, -static_cast<double>(*number));
            }
        });
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(_Error::fetchFailed);
    }
}

// ---- entry queries ----

void CoreDataStorageImplementation::fetchRecords(const RecordFetchPredicate& predicate, Completion completion) {
    if (!mainUsable(false)) {
        completion(std::unexpected(_Error::fetchFailed));
        return;
    }
    // Another process (or this one's bulk change) may have committed since the answers were cached.
    dropCacheIfChangedElsewhere();
    const std::string key = cacheKey(predicate);
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(shared_->mutex);
        if (auto hit = shared_->cache.find(key); hit != shared_->cache.end()) {
            auto records = hit->second;
            completion(std::move(records));
            return;
        }
        generation = shared_->generation;
    }

    std::vector<std::int64_t> categoryRows;
    if (predicate.categoryPredicate)
        for (const auto& id : predicate.categoryPredicate->ids)
            if (auto row = resolve(id)) categoryRows.push_back(*row);

    // The same filter twice: as written, for SQLite to answer through the indexes, and with
    // the indexes turned off ("+column") for a plain pass over the table.
    std::string where;
    std::string scanWhere;
    std::vector<std::pair<std::string, std::string>> parts;
    if (predicate.interval) parts.push_back({"date >= ? AND date <= ?", "+date >= ? AND +date <= ?"});
    // Categories that all vanished leave no condition: every entry is taken.
    if (!categoryRows.empty()) {
        const std::string list = "(" + placeholders(categoryRows.size()) + ")";
        parts.push_back({"toCategory IN " + list, "+toCategory IN " + list});
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        where += (i ? " AND " : " WHERE ") + parts[i].first;
        scanWhere += (i ? " AND " : " WHERE ") + parts[i].second;
    }
    std::string sql = kRecordQuery + where + " ORDER BY date DESC";
    std::string scanSql = kRecordQuery + scanWhere;
    std::string countSql = "SELECT count(*) FROM Record" + where;

    std::weak_ptr<Shared> weak = shared_;
    queue_.async([weak, sql = std::move(sql), scanSql = std::move(scanSql), countSql = std::move(countSql), interval = predicate.interval, categoryRows = std::move(categoryRows),
                  key, generation, completion = std::move(completion)] {
        std::filesystem::path file;
        StoreSpaces spaces{};
        if (auto shared = weak.lock()) {
            file = shared->file;
            spaces = shared->spaces;
        } else {
            completion(RecordArray(std::make_shared<const std::vector<Record>>()));
            return;
        }
        std::vector<Record> records;
        try {
            auto db = openReadConnection(file);
            // One read transaction: the lookups and the entries come from the same state.
            SQLite::Transaction snapshot(*db);
            RecordMapper mapper(*db, spaces);
            auto bound = [&](const std::string& text) {
                auto query = std::make_unique<RawStatement>(db->getHandle(), text);
                int index = 1;
                if (interval) {
                    query->bind(index++, interval->start);
                    query->bind(index++, interval->end);
                }
                for (auto row : categoryRows) query->bind(index++, row);
                return query;
            };
            // Counting first lets the list be made once at its size: growing it by doubling
            // would touch twice the memory, and fresh memory is the slowest part of a large fetch.
            auto count = bound(countSql);
            const std::int64_t matching = count->step() ? sqlite3_column_int64(count->handle(), 0) : 0;
            records.reserve(static_cast<std::size_t>(matching));
            adviseHugePages(records.data(), records.capacity() * sizeof(Record));
            // Walking the date index visits the table in index order, one lookup per entry; when
            // much of the journal matches, one pass over the table and a sort here is far faster.
            const std::int64_t total =
                interval || !categoryRows.empty() ? db->execAndGet("SELECT count(*) FROM Record").getInt64() : matching;
            const bool scan = matching * 8 > total;
            auto query = bound(scan ? scanSql : sql);
            while (query->step())
                if (auto record = mapper.map(query->handle())) records.push_back(std::move(*record));
            if (scan) sortNewestFirst(records);
        } catch (const std::exception&) {
            completion(std::unexpected(_Error::fetchFailed));
            return;
        }
        RecordArray result = std::make_shared<const std::vector<Record>>(std::move(records));
        if (auto shared = weak.lock()) {
            std::lock_guard lock(shared->mutex);
            if (shared->generation == generation) shared->cache[key] = result;
        } else {
            result = std::make_shared<const std::vector<Record>>();
        }
        completion(std::move(result));
    });
}

// ---- import ----

StorageDone CoreDataStorageImplementation::removeAllRecords() {
    // The removal waits for the import's final save, so a failed import leaves every entry.
    if (!openImportContext()) return std::unexpected(_Error::fetchFailed);
    auto* bulk = ownBulk();
    if (!bulk) return std::unexpected(_Error::fetchFailed);
    try {
        auto& db = bulk->connection->db();
        db.exec("DELETE FROM Record");
        db.exec("DELETE FROM Day");
        db.exec("DELETE FROM Month");
    } catch (const std::exception& error) {
        noteFailure(error);
        abandonImportContext();
        return std::unexpected(_Error::fetchFailed);
    }
    bulk->clearLookups();
    bulk->touchedDays.clear();
    bulk->touchedMonths.clear();
    shared_->clearCache();
    return {};
}

StorageResult<RecordArray> CoreDataStorageImplementation::allRecords() {
    try {
        // Inside the bulk change: its own state, removals included; never cached.
        if (auto* bulk = ownBulk())
            return std::make_shared<const std::vector<Record>>(
                queryRecords(*bulk->connection, kRecordQuery + " ORDER BY date DESC", [](RawStatement&) {}));
        if (shared_->bulkRunning) {
            noteFailure(StoreFailureReason::wrongThread);
            return std::unexpected(_Error::fetchFailed);
        }
        // Outside it, on whatever thread asks: a read connection of its own, the last committed state.
        StoreConnection reader(openReadConnection(shared_->file), "read");
        return std::make_shared<const std::vector<Record>>(
            queryRecords(reader, kRecordQuery + " ORDER BY date DESC", [](RawStatement&) {}));
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(_Error::fetchFailed);
    }
}

bool CoreDataStorageImplementation::importRecord(const PlainRecordData& data) {
    if (!std::isfinite(data.amount) || !std::isfinite(data.date)) return false;
    // Only inside a bulk change, on its thread: the import path of a single entry begins one too.
    auto* bulk = ownBulk();
    if (!bulk) return false;
    auto& c = *bulk->connection;
    // No savepoint per entry: a million of them cost more than the import itself. A failed
    // entry can only leave an empty bucket or a category without entries behind; the final save
    // removes empty buckets.
    try {
        const Day::Data when = dayComponents(data.date);
        const auto month = monthBucket(c, bulk, when.year, when.month);
        const auto day = month ? dayBucket(c, bulk, when.year, when.month, when.day) : std::nullopt;
        const auto category = day ? categoryNamed(c, bulk, data.category) : std::nullopt;
        if (!category) {
            bulk->clearLookups();
            return false;
        }
        std::optional<std::int64_t> subcategory;
        if (data.subcategory) {
            subcategory = subcategoryNamed(c, bulk, *category, *data.subcategory);
            if (!subcategory) {
                bulk->clearLookups();
                return false;
            }
        }
        auto& insert = c.statement(
            "INSERT INTO Record(sum, date, note, noteFolded, toCategory, toSubcategory, toDay, toMonth) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, data.amount);
        insert.bind(2, data.date);
        bindOptionalText(insert, 3, data.note);
        bindOptionalText(insert, 4, data.note ? std::optional(foldedForSearch(*data.note)) : std::nullopt);
        insert.bind(5, *category);
        if (subcategory) insert.bind(6, *subcategory);
        else insert.bind(6);
        insert.bind(7, *day);
        insert.bind(8, *month);
        if (insert.exec() != 1) return false;
    } catch (const std::exception& error) {
        // A write that failed (disk full, I/O) may have undone part of the transaction: the
        // lookups may name rows that are gone.
        noteFailure(error);
        c.resetStatements();
        bulk->clearLookups();
        return false;
    }
    return true;
}

// ---- batch changes ----

StorageResult<std::vector<Record>> CoreDataStorageImplementation::batchRecords(const BatchFetchPredicate& predicate) {
    if (!mainUsable(false)) return std::unexpected(_Error::fetchFailed);
    const auto category = resolve(predicate.categoryId);
    const auto subcategory = predicate.subcategoryId ? resolve(*predicate.subcategoryId) : std::nullopt;
    std::optional<std::string> needle;
    if (predicate.noteContains && !trimmed(*predicate.noteContains).empty())
        needle = foldedForSearch(*predicate.noteContains);

    std::vector<std::string> parts;
    if (predicate.interval) parts.push_back("date >= ? AND date <= ?");
    if (category) parts.push_back("toCategory = ?");
    if (subcategory) parts.push_back("toSubcategory = ?");
    if (needle) parts.push_back("instr(noteFolded, ?) > 0");
    std::string sql = kRecordQuery;
    for (std::size_t i = 0; i < parts.size(); ++i) sql += (i ? " AND " : " WHERE ") + parts[i];
    try {
        return queryRecords(*main_, sql, [&](RawStatement& s) {
            int index = 1;
            if (predicate.interval) {
                s.bind(index++, predicate.interval->start);
                s.bind(index++, predicate.interval->end);
            }
            if (category) s.bind(index++, *category);
            if (subcategory) s.bind(index++, *subcategory);
            if (needle) s.bind(index++, *needle);
        });
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(_Error::fetchFailed);
    }
}

std::optional<StorageDone> CoreDataStorageImplementation::applyBatchChange(
    const Identifier<Category>& category, const std::optional<Identifier<Subcategory>>& subcategory,
    const std::vector<Record>& records) {
    const auto categoryRow = resolve(category);
    if (!categoryRow) return std::nullopt;
    std::optional<std::int64_t> subcategoryRow;
    if (subcategory) {
        subcategoryRow = resolve(*subcategory);
        if (!subcategoryRow) return std::nullopt;
    }
    std::vector<std::int64_t> rows;
    rows.reserve(records.size());
    for (const auto& record : records)
        if (auto row = resolve(record.id)) rows.push_back(*row);
    if (rows.size() < records.size()) return std::nullopt;

    return change(_Error::contextNotSaved, [&]() -> StorageDone {
        SQLite::Statement update(main_->db(), "UPDATE Record SET toCategory = ?, toSubcategory = ? WHERE id = ?");
        for (auto row : rows) {
            update.reset();
            update.bind(1, *categoryRow);
            if (subcategoryRow) update.bind(2, *subcategoryRow);
            else update.bind(2);
            update.bind(3, row);
            update.exec();
        }
        return {};
    });
}

}  // namespace purso

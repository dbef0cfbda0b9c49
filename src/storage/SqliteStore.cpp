// The store's opening, its failure notes, the checks before each use of the main connection, and
// the resolution of identifiers. The roles are in StoreCategories, StoreEntries, StoreQueries and
// StoreBulkChanges.

#include "storage/SqliteStoreInternals.h"

#include "storage/StoreSchema.h"

#include <errno.h>

namespace purso {

std::expected<std::unique_ptr<SqliteStore>, StoreOpenFailure> SqliteStore::open(
    const std::filesystem::path& file, BackgroundQueue& queue, StoreOptions options) {
    auto opened = openStoreFile(file, options.busyTimeout);
    if (!opened) return std::unexpected(opened.error());
    auto shared = std::make_shared<Shared>();
    shared->file = file;
    shared->storeIdentifier = opened->storeIdentifier;
    shared->spaces = StoreSpaces::forStore(opened->storeIdentifier);
    shared->busyTimeout = options.busyTimeout;
    shared->origin = options.origin.empty() ? std::string(program_invocation_short_name) : options.origin;
    shared->now = std::move(options.now);
    auto main = std::make_unique<StoreConnection>(std::move(opened->database), "main");
    auto store = std::unique_ptr<SqliteStore>(
        new SqliteStore(std::move(main), std::move(shared), queue));
    // The first look at the change counter: later looks tell other writers' commits.
    store->main_->changedElsewhere();
    store->pruneHistory(options.history);
    return store;
}

SqliteStore::SqliteStore(std::unique_ptr<StoreConnection> main,
                                                             std::shared_ptr<Shared> shared, BackgroundQueue& queue)
    : main_(std::move(main)), shared_(std::move(shared)), queue_(queue) {}

SqliteStore::~SqliteStore() {
    // An unfinished bulk change is dropped with its connection (rolled back by SQLite).
    bulk_.reset();
    shared_->bulkRunning = false;
}

const std::string& SqliteStore::storeIdentifier() const { return shared_->storeIdentifier; }

StoreFailureReason SqliteStore::lastFailureReason() const { return shared_->lastFailure.load(); }

void SqliteStore::noteFailure(StoreFailureReason reason) const { shared_->lastFailure = reason; }

void SqliteStore::noteFailure(const std::exception& error) const {
    if (const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&error))
        noteFailure(failureReason(sqlite->getExtendedErrorCode()));
    else
        noteFailure(StoreFailureReason::other);
}

std::size_t SqliteStore::cachedQueryCount() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->cache.size();
}

bool SqliteStore::mainUsable(bool forChange) {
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

SqliteStore::BulkChange* SqliteStore::ownBulk() {
    if (!shared_->bulkRunning || !bulk_) return nullptr;
    if (!bulk_->connection->owned()) {
        noteFailure(StoreFailureReason::wrongThread);
        return nullptr;
    }
    return bulk_.get();
}

void SqliteStore::dropCacheIfChangedElsewhere() {
    if (main_->changedElsewhere()) shared_->clearCache();
}

// ---- identifiers ----

std::optional<std::int64_t> SqliteStore::resolve(const std::string& rawValue, const char* entity) {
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

}  // namespace purso

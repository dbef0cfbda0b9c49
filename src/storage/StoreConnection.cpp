/*
 * Ties an SQLite handle to the thread that constructs it and caches the statements prepared on it.
 * The other methods do not call owned() themselves, so callers ask it before using the connection.
 * Two free helpers sort SQLite result codes into reasons and describe the calling thread for the
 * refusal message.
 */
#include "storage/StoreConnection.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <pthread.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace purso {

StoreConnection::StoreConnection(std::unique_ptr<SQLite::Database> db, std::string role)
    : db_(std::move(db)), role_(std::move(role)), owner_(std::this_thread::get_id()) {}

StoreConnection::~StoreConnection() { statements_.clear(); }

bool StoreConnection::owned() const {
    if (std::this_thread::get_id() == owner_) return true;
    const std::string message = fmt::format(
        "purso: the store's {} connection belongs to another thread and was used from {}; refused\n", role_,
        currentThreadDescription());
    std::fwrite(message.data(), 1, message.size(), stderr);
#ifndef NDEBUG
    std::abort();
#endif
    return false;
}

SQLite::Statement& StoreConnection::statement(const char* sql) {
    // The cache is keyed by the pointer, not the text, so callers should pass string literals.
    // Asking again for the same literal resets the statement an earlier caller may still be
    // reading.
    auto& slot = statements_[sql];
    if (!slot) slot = std::make_unique<SQLite::Statement>(*db_, sql);
    slot->reset();
    slot->clearBindings();
    return *slot;
}

void StoreConnection::resetStatements() noexcept {
    for (auto& [sql, statement] : statements_) statement->tryReset();
}

void StoreConnection::forgetStatements() noexcept { statements_.clear(); }

bool StoreConnection::changedElsewhere() {
    long long version = -1;
    try {
        version = db_->execAndGet("PRAGMA data_version").getInt64();
    } catch (const std::exception&) {
        // Unknown: assume the worst, so nothing stale is served.
        return true;
    }
    // SQLite leaves this number alone for the connection's own commits. Starting from -1, a first
    // reading of 3 answers false and is stored; a later 4 answers true.
    const bool changed = dataVersion_ >= 0 && version != dataVersion_;
    dataVersion_ = version;
    return changed;
}

StoreFailureReason failureReason(int code) {
    // Extended codes keep the primary code in the low byte: 266 (SQLITE_IOERR_READ) gives 10,
    // SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_OK: return StoreFailureReason::none;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreFailureReason::busy;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: return StoreFailureReason::readOnly;
        case SQLITE_FULL: return StoreFailureReason::diskFull;
        case SQLITE_IOERR: return StoreFailureReason::ioError;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return StoreFailureReason::corrupt;
        default: return StoreFailureReason::other;
    }
}

std::string currentThreadDescription() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    std::ostringstream id;
    id << std::this_thread::get_id();
    return fmt::format("thread \"{}\" ({})", name, id.str());
}

}  // namespace purso

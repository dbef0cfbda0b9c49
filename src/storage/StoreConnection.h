#pragma once

#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "storage/StoreFailure.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace purso {

// One SQLite connection and the statements prepared on it. A connection belongs to the thread
// that made it and no other thread may touch it: SQLite is opened without its own mutexes, so a
// second thread on one connection corrupts its state (or the file). Every use goes through
// `owned()`, which refuses, loudly, a thread that is not the owner.
class StoreConnection {
public:
    // `role` names the connection in the message of a misuse ("main", "bulk change").
    StoreConnection(std::unique_ptr<SQLite::Database> db, std::string role);
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;
    ~StoreConnection();

    // True on the owning thread. On any other thread it prints which connection was reached from
    // which thread; a debug build stops there, a release build refuses the operation.
    bool owned() const;

    SQLite::Database& db() { return *db_; }
    // A statement prepared once on this connection, reset and with its bindings cleared.
    SQLite::Statement& statement(const char* sql);

    // Resets every prepared statement, so none holds the connection "in progress".
    void resetStatements() noexcept;
    // Finalizes every prepared statement: the next use prepares it afresh against the schema as
    // it is now.
    void forgetStatements() noexcept;

    // Whether another connection (of this process or another) committed since the last call. The
    // first call answers false.
    bool changedElsewhere();

private:
    std::unique_ptr<SQLite::Database> db_;
    std::string role_;
    std::thread::id owner_;
    std::unordered_map<const char*, std::unique_ptr<SQLite::Statement>> statements_;
    long long dataVersion_ = -1;
};

// What an SQLite failure means to a person.
StoreFailureReason failureReason(int sqliteResultCode);

// The calling thread's name and id, for messages.
std::string currentThreadDescription();

}  // namespace purso

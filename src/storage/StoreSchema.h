#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "storage/StoreOpenFailure.h"

namespace SQLite {
class Database;
}

namespace purso {

// The schema version this build reads and writes (kept in PRAGMA user_version).
// 2: the trigram index of notes (RecordNoteIndex).
// 3: names stored composed (NFC), one category or subcategory per name, found by an index.
// 4: the journal's history (Step, StepRecord, StepName) and each row's stamp (`step`).
// A journal of an earlier version is upgraded when opened.
inline constexpr int kStoreSchemaVersion = 4;

// The triggers that keep Day.recordCount and Month.recordCount in step with inserted and
// deleted entries, and those that follow entries moved between buckets.
extern const char* const kCountTriggers;
extern const char* const kMoveTriggers;
// The triggers that index the notes of inserted entries and drop those of deleted ones.
extern const char* const kNoteIndexTriggers;

// A replace's undo keeps the entries, days and months it removed as they are, under other names:
// swapInEmptyJournal sets them aside as `Held…<heldName>` and puts empty tables in their place;
// swapJournal sets the tables in place aside as `Held…<heldName>` and brings back those held as
// `Held…<bringBack>`, with their indexes and notes' index made again. Identifiers stay above all
// ever given. Both inside a transaction of the caller; the counting and note triggers are the
// caller's to put back (as a bulk change does at its end).
void swapInEmptyJournal(SQLite::Database& db, const std::string& heldName);
void swapJournal(SQLite::Database& db, const std::string& heldName, const std::string& bringBack);
void dropHeldJournal(SQLite::Database& db, const std::string& heldName);

struct OpenedStore {
    std::unique_ptr<SQLite::Database> database;
    std::string storeIdentifier;  // the store's UUID, part of every identifier's text
};

// Opens the store file, creating it with its schema on first use, private to the user (0600,
// and so its log files). A file that is not a store this build can read is refused with a
// message naming it, and is never changed. Nothing here opens or closes the file outside SQLite
// once it may be open in this process (see prepareFile in the source).
std::expected<OpenedStore, StoreOpenFailure> openStoreFile(const std::filesystem::path& file,
                                                      std::chrono::milliseconds busyTimeout);

// A read-only connection for background queries; sees the last committed state.
std::unique_ptr<SQLite::Database> openReadConnection(const std::filesystem::path& file);

// The page cache (in KiB) of a connection that makes changes across the whole table: the bulk
// change's, and the main connection's while a batch change runs.
inline constexpr int kWidePageCacheKiB = 131072;

// A second writing connection to an opened store (the bulk change's). Throws SQLite::Exception.
std::unique_ptr<SQLite::Database> openWriteConnection(const std::filesystem::path& file,
                                                      std::chrono::milliseconds busyTimeout);

}  // namespace purso

// The store's bulk changes: the import's one transaction (open, entries, final save, abandon),
// the removal of every entry, and batch changes of category.

#include "storage/SqliteStoreInternals.h"

#include <cmath>

#include "model/DateFunctions.h"
#include "model/JournalValues.h"
#include "storage/RawStatement.h"
#include "storage/StoreSchema.h"
#include "storage/TextMatching.h"

namespace purso {

namespace {

// Imported entries are written this many to a statement: per statement SQLite does work (the row
// counter of AUTOINCREMENT, the statement's journal) that costs more than a row.
constexpr std::size_t kEntriesPerBatch = 64;

std::string batchInsert(std::size_t entries) {
    std::string sql =
        "INSERT INTO Record(sum, date, note, noteFolded, toCategory, toSubcategory, toDay, toMonth, step) VALUES";
    for (std::size_t i = 0; i < entries; ++i) sql += i ? ", (?, ?, ?, ?, ?, ?, ?, ?, ?)" : " (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    return sql;
}

}  // namespace

StorageDone SqliteStore::openImportContext() {
    if (bulk_ && shared_->bulkRunning) {
        if (!ownBulk()) return std::unexpected(Error::contextNotSaved);
        return {};
    }
    bool expected = false;
    if (!shared_->bulkRunning.compare_exchange_strong(expected, true)) {
        // Another thread's bulk change runs; this store makes one at a time.
        noteFailure(StoreFailureReason::busy);
        return std::unexpected(Error::contextNotSaved);
    }
    try {
        std::int64_t indexedUpTo = 0;
        auto connection = std::make_unique<StoreConnection>(openWriteConnection(shared_->file, shared_->busyTimeout),
                                                            "bulk change");
        // The write lock now, not at the first insert: a busy journal fails here, before any work.
        connection->db().exec("BEGIN IMMEDIATE");
        try {
            // Counting every inserted or deleted entry one at a time costs more than counting
            // once at the end; the triggers come back with the final save, or with the rollback.
            // So does indexing notes one entry at a time.
            connection->db().exec(
                "DROP TRIGGER IF EXISTS RecordInserted; DROP TRIGGER IF EXISTS RecordDeleted; "
                "DROP TRIGGER IF EXISTS RecordNoteAdded; DROP TRIGGER IF EXISTS RecordNoteRemoved");
            indexedUpTo = connection->db().execAndGet("SELECT coalesce(max(id), 0) FROM Record").getInt64();
        } catch (const std::exception&) {
            connection->db().exec("ROLLBACK");
            throw;
        }
        bulk_ = std::make_unique<BulkChange>(std::move(connection));
        bulk_->indexedUpTo = indexedUpTo;
        // The step begins with the change; what it is, the final save tells.
        bulk_->step = std::make_unique<StepRecorder>(*bulk_->connection, JournalStep::Kind::importAdd, shared_->origin,
                                                     now());
        return {};
    } catch (const std::exception& error) {
        noteFailure(error);
        // Closing the connection rolls back whatever it began.
        bulk_.reset();
        shared_->bulkRunning = false;
        return std::unexpected(Error::contextNotSaved);
    }
}

void SqliteStore::commitImportContext() {
    // The bulk change stays one transaction; the save that follows commits it.
}

void SqliteStore::endBulk() {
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

void SqliteStore::abandonImportContext() {
    if (!bulk_) return;
    endBulk();
    shared_->clearCache();
}

StorageDone SqliteStore::save() {
    shared_->clearCache();
    if (!bulk_) return {};
    auto* bulk = ownBulk();
    if (!bulk) return std::unexpected(Error::contextNotSaved);
    auto& db = bulk->connection->db();
    if (!writePending(*bulk)) {
        endBulk();
        shared_->clearCache();
        return std::unexpected(Error::contextNotSaved);
    }
    JournalStep made;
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
        // Row ids only grow (AUTOINCREMENT): the entries above the last one before the change
        // are exactly the ones it added.
        SQLite::Statement index(db,
                                "INSERT INTO RecordNoteIndex(rowid, noteFolded) SELECT id, noteFolded FROM Record "
                                "WHERE id > ? AND noteFolded IS NOT NULL");
        index.bind(1, bulk->indexedUpTo);
        index.exec();
        db.exec(kCountTriggers);
        db.exec(kNoteIndexTriggers);
        auto& step = *bulk->step;
        using Kind = JournalStep::Kind;
        if (bulk->kind) {
            step.setKind(*bulk->kind);
            step.describe(std::nullopt, bulk->source);
        } else if (bulk->removedAll) {
            step.setKind(Kind::importReplace);
        } else if (const std::int64_t last = db.getLastInsertRowid();
                   last > bulk->indexedUpTo &&
                   db.execAndGet("SELECT count(*) FROM Record WHERE id > " + std::to_string(bulk->indexedUpTo)).getInt64() == 1) {
            // One entry and no word of what it is: an entry added (the command line's path).
            step.setKind(Kind::addEntry);
            SQLite::Statement amount(db, "SELECT sum FROM Record WHERE id = ?");
            amount.bind(1, last);
            if (amount.executeStep()) step.describe(amount.getColumn(0).getDouble(), entryNames(*bulk->connection, last));
        }
        made = step.finish();
        db.exec("COMMIT");
        bulk->committed = true;
    } catch (const std::exception& error) {
        noteFailure(error);
        endBulk();
        shared_->clearCache();
        return std::unexpected(Error::contextNotSaved);
    }
    endBulk();
    shared_->clearCache();
    stepSaved(made);
    return {};
}

StorageDone SqliteStore::removeAllRecords() {
    // The removal waits for the import's final save, so a failed import leaves every entry.
    if (!openImportContext()) return std::unexpected(Error::fetchFailed);
    auto* bulk = ownBulk();
    if (!bulk) return std::unexpected(Error::fetchFailed);
    if (!writePending(*bulk)) {
        abandonImportContext();
        return std::unexpected(Error::fetchFailed);
    }
    try {
        auto& db = bulk->connection->db();
        if (!bulk->removedAll) {
            // The entries with their buckets go aside whole, as they are, for an undo: renamed, not
            // copied, so the removal costs what a delete would.
            bulk->step->setHeldEntries(db.execAndGet("SELECT count(*) FROM Record").getInt64());
            swapInEmptyJournal(db, heldRemovedName(bulk->step->id()));
            bulk->removedAll = true;
        } else {
            // Removed once already in this change: what is there now came with it.
            db.exec("DELETE FROM Record");
            db.exec("INSERT INTO RecordNoteIndex(RecordNoteIndex) VALUES('delete-all')");
            db.exec("DELETE FROM Day");
            db.exec("DELETE FROM Month");
        }
    } catch (const std::exception& error) {
        noteFailure(error);
        abandonImportContext();
        return std::unexpected(Error::fetchFailed);
    }
    bulk->clearLookups();
    bulk->touchedDays.clear();
    bulk->touchedMonths.clear();
    shared_->clearCache();
    return {};
}

StorageResult<RecordArray> SqliteStore::allRecords() {
    try {
        // Inside the bulk change: its own state, removals included; never cached.
        if (auto* bulk = ownBulk()) {
            if (!writePending(*bulk)) return std::unexpected(Error::fetchFailed);
            return std::make_shared<const std::vector<Record>>(
                queryRecords(*bulk->connection, kRecordQuery + " ORDER BY date DESC", [](RawStatement&) {}));
        }
        if (shared_->bulkRunning) {
            noteFailure(StoreFailureReason::wrongThread);
            return std::unexpected(Error::fetchFailed);
        }
        // Outside it, on whatever thread asks: a read connection of its own, the last committed state.
        StoreConnection reader(openReadConnection(shared_->file), "read");
        return std::make_shared<const std::vector<Record>>(
            queryRecords(reader, kRecordQuery + " ORDER BY date DESC", [](RawStatement&) {}));
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(Error::fetchFailed);
    }
}

bool SqliteStore::importRecord(const PlainRecordData& data) {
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
        bulk->pending.push_back({wholeCents(data.amount), data.date, data.note,
                                 data.note ? std::optional(foldedForSearch(*data.note)) : std::nullopt, *category,
                                 subcategory, *day, *month});
    } catch (const std::exception& error) {
        // A write that failed (disk full, I/O) may have undone part of the transaction: the
        // lookups and the pending entries may name rows that are gone, so nothing of it is saved.
        noteFailure(error);
        c.resetStatements();
        bulk->clearLookups();
        bulk->pending.clear();
        bulk->failed = true;
        return false;
    }
    return bulk->pending.size() < kEntriesPerBatch || writePending(*bulk);
}

bool SqliteStore::writePending(BulkChange& bulk) {
    if (bulk.failed) return false;
    auto& c = *bulk.connection;
    try {
        for (std::size_t first = 0; first < bulk.pending.size(); first += kEntriesPerBatch) {
            const std::size_t count = std::min(kEntriesPerBatch, bulk.pending.size() - first);
            static const std::string full = batchInsert(kEntriesPerBatch);
            std::unique_ptr<SQLite::Statement> partial;
            if (count < kEntriesPerBatch) partial = std::make_unique<SQLite::Statement>(c.db(), batchInsert(count));
            auto& insert = partial ? *partial : c.statement(full.c_str());
            int index = 1;
            for (std::size_t i = first; i < first + count; ++i) {
                const auto& entry = bulk.pending[i];
                insert.bind(index++, entry.amount);
                insert.bind(index++, entry.date);
                bindOptionalText(insert, index++, entry.note);
                bindOptionalText(insert, index++, entry.noteFolded);
                insert.bind(index++, entry.category);
                if (entry.subcategory) insert.bind(index++, *entry.subcategory);
                else insert.bind(index++);
                insert.bind(index++, entry.day);
                insert.bind(index++, entry.month);
                insert.bind(index++, bulk.step->id());
            }
            if (insert.exec() != static_cast<int>(count)) throw std::runtime_error("entries not written");
        }
        bulk.pending.clear();
        return true;
    } catch (const std::exception& error) {
        // Part of the transaction may be undone with the batch: nothing of it may be saved now.
        noteFailure(error);
        c.resetStatements();
        bulk.pending.clear();
        bulk.failed = true;
        return false;
    }
}

// ---- batch changes ----

StorageResult<std::vector<Record>> SqliteStore::batchRecords(const BatchFetchPredicate& predicate) {
    if (!mainUsable(false)) return std::unexpected(Error::fetchFailed);
    // The entries of a category that is no longer in the journal are none: without its filter
    // the question would take the entries of every category, and a change would move them all.
    const auto category = resolve(predicate.categoryId);
    if (!category) return std::vector<Record>{};
    // Likewise a subcategory that is gone takes nothing, rather than the whole of its category.
    using Choice = SubcategoryChoice::Kind;
    const bool oneSubcategory = predicate.subcategory.kind == Choice::one;
    const auto subcategory =
        oneSubcategory && predicate.subcategory.id ? resolve(*predicate.subcategory.id) : std::nullopt;
    if (oneSubcategory && !subcategory) return std::vector<Record>{};
    std::optional<std::string> needle;
    if (predicate.noteContains && !trimmed(*predicate.noteContains).empty())
        needle = foldedForSearch(*predicate.noteContains);

    std::vector<std::string> parts;
    if (predicate.interval) parts.push_back("date >= ? AND date <= ?");
    parts.push_back("toCategory = ?");
    if (subcategory) parts.push_back("toSubcategory = ?");
    if (predicate.subcategory.kind == Choice::none) parts.push_back("toSubcategory IS NULL");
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
            s.bind(index++, *category);
            if (subcategory) s.bind(index++, *subcategory);
            if (needle) s.bind(index++, *needle);
        });
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(Error::fetchFailed);
    }
}

std::optional<StorageDone> SqliteStore::applyBatchChange(
    const Identifier<Category>& category, const std::optional<Identifier<Subcategory>>& subcategory,
    const std::vector<Record>& records) {
    const auto categoryRow = resolve(category);
    if (!categoryRow) return std::nullopt;
    std::optional<std::int64_t> subcategoryRow;
    if (subcategory) {
        subcategoryRow = resolve(*subcategory);
        if (!subcategoryRow) return std::nullopt;
    }
    if (!mainUsable(true)) return StorageDone(std::unexpected(Error::contextNotSaved));

    // The change rewrites rows and index entries all over the table: with the main connection's
    // small page cache it would write the same pages to the log again and again.
    WiderPageCache wider(main_->db());
    bool allFound = true;
    const auto done = change(Error::contextNotSaved, [&]() -> StorageDone {
        // The entries are looked up inside the change, where the journal's lock is already held,
        // and taken into a table of their own by the same statement (one per entry, not one lock
        // per entry): the history logs them from there and the change moves them in one statement.
        auto& db = main_->db();
        db.exec("CREATE TEMP TABLE IF NOT EXISTS BatchRows(id INTEGER PRIMARY KEY)");
        db.exec("DELETE FROM temp.BatchRows");
        SQLite::Statement take(db, "INSERT OR IGNORE INTO temp.BatchRows(id) SELECT id FROM Record WHERE id = ?");
        SQLite::Statement taken(db, "SELECT 1 FROM temp.BatchRows WHERE id = ?");
        for (const auto& record : records) {
            std::optional<std::int64_t> row;
            if (record.id.space() && record.id.space() == shared_->spaces.record) {
                if (record.id.row() > 0) row = record.id.row();
            } else {
                row = resolve(record.id);
            }
            bool found = false;
            if (row) {
                take.reset();
                take.bind(1, *row);
                found = take.exec() == 1;
                if (!found) {
                    // Named twice in the list: taken already.
                    taken.reset();
                    taken.bind(1, *row);
                    found = taken.executeStep();
                }
            }
            if (!found) {
                allFound = false;
                return std::unexpected(Error::contextNotSaved);
            }
        }
        auto step = beginStep(*main_, JournalStep::Kind::batchChange);
        {
            SQLite::Statement name(main_->db(), "SELECT c.name, s.name FROM Category c LEFT JOIN Subcategory s ON "
                                                "s.id = ?2 WHERE c.id = ?1");
            name.bind(1, *categoryRow);
            if (subcategoryRow) name.bind(2, *subcategoryRow);
            else name.bind(2);
            if (name.executeStep())
                step.describe(std::nullopt, name.getColumn(0).getString() +
                                                (name.isColumnNull(1) ? std::string() : ": " + name.getColumn(1).getString()));
        }
        step.records(StepRecorder::changed, "r.id IN (SELECT id FROM temp.BatchRows)", {}, StepRecorder::filing);
        step.setUniformFiling(*categoryRow, subcategoryRow);
        SQLite::Statement update(db, "UPDATE Record SET toCategory = ?, toSubcategory = ?, step = ? "
                                     "WHERE id IN (SELECT id FROM temp.BatchRows)");
        update.bind(1, *categoryRow);
        if (subcategoryRow) update.bind(2, *subcategoryRow);
        else update.bind(2);
        update.bind(3, step.id());
        update.exec();
        db.exec("DELETE FROM temp.BatchRows");
        pendingStep_ = step.finish();
        return {};
    });
    if (!allFound) return std::nullopt;
    return done;
}

}  // namespace purso

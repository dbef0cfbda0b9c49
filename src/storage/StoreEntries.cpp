// The store's entries and the day and month buckets they are filed in.

#include "storage/SqliteStoreInternals.h"

#include <cmath>
#include <cstring>

#include "model/DateFunctions.h"
#include "model/JournalValues.h"
#include "storage/RawStatement.h"
#include "storage/TextMatching.h"

namespace purso {

namespace {

// The row of the bucket with these parts (year, month[, day]): found, or made.
template <class... Parts>
std::optional<std::int64_t> findOrInsertBucket(StoreConnection& c, const char* find, const char* insert,
                                               Parts... parts) {
    // Numbering restarts at 1 on each call, and the comma fold binds the parts left to right, so
    // both statements must list their placeholders in the order the caller passes the parts.
    auto bind = [&](SQLite::Statement& statement) {
        int index = 1;
        (statement.bind(index++, parts), ...);
    };
    auto& found = c.statement(find);
    bind(found);
    if (auto id = firstId(found)) return id;
    auto& made = c.statement(insert);
    bind(made);
    if (made.exec() != 1) return std::nullopt;
    // Read straight after the insert: another insert on this connection would replace the value.
    return c.db().getLastInsertRowid();
}

}  // namespace

// With a bulk change the id is looked up in its map first, so each month costs at most one search
// of the table once found. Without one (null) every call asks the database.
std::optional<std::int64_t> SqliteStore::monthBucket(StoreConnection& c, BulkChange* bulk, int year,
                                                                      int month) {
    if (bulk) {
        if (auto it = bulk->months.find({year, month}); it != bulk->months.end()) return it->second;
    }
    const auto id = findOrInsertBucket(c, "SELECT id FROM Month WHERE year = ? AND month = ? LIMIT 1",
                                       "INSERT INTO Month(year, month) VALUES(?, ?)", year, month);
    // A failure is not remembered, so the next call for the same month tries again. Found and
    // newly made buckets alike count as touched; a later hit in the map needs no second entry.
    if (id && bulk) {
        bulk->months[{year, month}] = *id;
        bulk->touchedMonths.insert(*id);
    }
    return id;
}

// Works as monthBucket does, keyed by all three parts. A Day row carries its own year and month
// and no link to a Month row, so a caller needs both buckets.
std::optional<std::int64_t> SqliteStore::dayBucket(StoreConnection& c, BulkChange* bulk, int year,
                                                                    int month, int day) {
    if (bulk) {
        if (auto it = bulk->days.find({year, month, day}); it != bulk->days.end()) return it->second;
    }
    const auto id = findOrInsertBucket(c, "SELECT id FROM Day WHERE year = ? AND month = ? AND day = ? LIMIT 1",
                                       "INSERT INTO Day(year, month, day) VALUES(?, ?, ?)", year, month, day);
    if (id && bulk) {
        bulk->days[{year, month, day}] = *id;
        bulk->touchedDays.insert(*id);
    }
    return id;
}

// Run this after entries have been written, moved or deleted: a bucket made for an entry not yet
// written is still empty and would go too.
void SqliteStore::deleteEmptyBuckets(StoreConnection& c) {
    // Asks the entries rather than the counts, which a bulk change only brings up to date at
    // its end. A few thousand index probes at most.
    c.db().exec("DELETE FROM Day WHERE NOT EXISTS (SELECT 1 FROM Record WHERE toDay = Day.id)");
    // Months are judged by their entries, not by the days left, so the order of the two deletions
    // does not matter.
    c.db().exec("DELETE FROM Month WHERE NOT EXISTS (SELECT 1 FROM Record WHERE toMonth = Month.id)");
}

// Inserts when record is null, otherwise updates that entry. The category is required; the
// subcategory may be absent, but one that is given and does not resolve is an error rather than
// dropped.
StorageDone SqliteStore::writeRecord(const Identifier<Record>* record, const Record::Data& data) {
    const Day::Data when = dayComponents(data.date);
    const auto month = monthBucket(*main_, nullptr, when.year, when.month);
    if (!month) return std::unexpected(Error::getOrCreateNewObjectFailed);
    const auto day = dayBucket(*main_, nullptr, when.year, when.month, when.day);
    if (!day) return std::unexpected(Error::getOrCreateNewObjectFailed);
    const auto category = resolve(data.category->id);
    if (!category) return std::unexpected(Error::gettingObjectByIdFailed);
    std::optional<std::int64_t> subcategory;
    if (data.subcategory) {
        subcategory = resolve(data.subcategory->id);
        if (!subcategory) return std::unexpected(Error::gettingObjectByIdFailed);
    }
    std::optional<std::int64_t> existing;
    if (record) {
        existing = resolve(*record);
        if (!existing) return std::unexpected(Error::gettingObjectByIdFailed);
    }

    // The step starts before the write because it notes the highest entry id used so far. If that
    // is 41, the new entry becomes 42, and finish() counts the ids above 41 up to 42 as inserted:
    // one.
    auto step = beginStep(*main_, existing ? JournalStep::Kind::editEntry : JournalStep::Kind::addEntry);
    // The old values and old stamp are logged before the update overwrites them; undo restores the
    // entry from this image.
    if (existing) step.records(StepRecorder::changed, "r.id = ?", [&](SQLite::Statement& s) { s.bind(1, *existing); });
    // Both statements take the same first nine parameters in the same order, so the binds below
    // serve either; only the update has a tenth, the id.
    auto& write = existing ? main_->statement(
                                 "UPDATE Record SET sum = ?, date = ?, note = ?, noteFolded = ?, toCategory = ?, "
                                 "toSubcategory = ?, toDay = ?, toMonth = ?, step = ? WHERE id = ?")
                           : main_->statement(
                                 "INSERT INTO Record(sum, date, note, noteFolded, toCategory, toSubcategory, toDay, "
                                 "toMonth, step) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    write.bind(1, wholeCents(data.amount));
    write.bind(2, data.date);
    bindOptionalText(write, 3, data.note);
    // The folded note is rewritten with the note, and is NULL when there is none, so that searches
    // never match an earlier text.
    bindOptionalText(write, 4, data.note ? std::optional(foldedForSearch(*data.note)) : std::nullopt);
    write.bind(5, *category);
    if (subcategory) write.bind(6, *subcategory);
    else write.bind(6);
    write.bind(7, *day);
    write.bind(8, *month);
    // The entry's stamp. Undo takes this step back only while the entry still carries its id; a
    // later edit replaces the stamp and makes undo refuse.
    write.bind(9, step.id());
    if (existing) write.bind(10, *existing);
    if (write.exec() != 1)
        return std::unexpected(existing ? Error::gettingObjectByIdFailed : Error::insertNewObjectFailed);
    // Only an edit can empty a bucket. Moving the sole entry of 5 March to 6 March leaves the 5
    // March row unused once the update has run.
    if (existing) deleteEmptyBuckets(*main_);
    const std::int64_t row = existing ? *existing : main_->db().getLastInsertRowid();
    // The names are read through the stored row, so this follows the write and gives an edited
    // entry's new filing.
    step.describe(wholeCents(data.amount), entryNames(*main_, row));
    step.setCount(1);
    pendingStep_ = step.finish();
    return {};
}

StorageDone SqliteStore::addRecord(const Record::Data& data) {
    // A non-finite amount or date could not be read back; refuse it rather than store a ghost.
    if (!std::isfinite(data.amount) || !std::isfinite(data.date)) return std::unexpected(Error::insertNewObjectFailed);
    return change(Error::insertNewObjectFailed, [&] { return writeRecord(nullptr, data); });
}

StorageDone SqliteStore::updateRecord(const Identifier<Record>& record, const Record::Data& data) {
    if (!std::isfinite(data.amount) || !std::isfinite(data.date)) return std::unexpected(Error::insertNewObjectFailed);
    return change(Error::contextNotSaved, [&] { return writeRecord(&record, data); });
}

StorageDone SqliteStore::deleteRecord(const Identifier<Record>& record) {
    const auto row = resolve(record);
    if (!row) return std::unexpected(Error::gettingObjectByIdFailed);
    return change(Error::contextNotSaved, [&]() -> StorageDone {
        auto step = beginStep(*main_, JournalStep::Kind::deleteEntry);
        SQLite::Statement amount(main_->db(), "SELECT sum FROM Record WHERE id = ?");
        amount.bind(1, *row);
        // Amount and names come from the row itself, so they are read before it is deleted.
        if (amount.executeStep()) step.describe(amount.getColumn(0).getDouble(), entryNames(*main_, *row));
        amount.reset();
        // The whole entry is logged under its id while it still exists, which lets undo insert it
        // again with the same id.
        step.records(StepRecorder::deleted, "r.id = ?", [&](SQLite::Statement& s) { s.bind(1, *row); });
        auto& remove = main_->statement("DELETE FROM Record WHERE id = ?");
        remove.bind(1, *row);
        remove.exec();
        deleteEmptyBuckets(*main_);
        pendingStep_ = step.finish();
        return {};
    });
}

StorageResult<Record> SqliteStore::record(const Identifier<Record>& record) {
    const auto row = resolve(record);
    if (!row) return std::unexpected(Error::gettingObjectByIdFailed);
    try {
        auto found = queryRecords(*main_, kRecordQuery + " WHERE id = ?", [&](RawStatement& s) { s.bind(1, *row); });
        // An id can resolve although its row is gone; that is reported as an unknown id, while a
        // database exception becomes fetchFailed.
        if (found.empty()) return std::unexpected(Error::gettingObjectByIdFailed);
        return std::move(found.front());
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(Error::fetchFailed);
    }
}

// Both statements must take the row's id as their only parameter, and deleteEntries must hold
// "WHERE " followed by a plain Record column. "DELETE FROM Record WHERE toDay = ?" yields the
// condition "r.toDay = ?", matching the alias in the log's query.
StorageDone SqliteStore::deleteWithEntries(std::optional<std::int64_t> row, const char* deleteEntries,
                                                        const char* deleteSelf) {
    if (!row) return std::unexpected(Error::gettingObjectByIdFailed);
    // The entries' condition, as the history logs them ("DELETE FROM Record WHERE <condition>").
    const std::string condition = std::string("r.") + (std::strstr(deleteEntries, "WHERE ") + 6);
    // The table named in deleteSelf decides the kind of step; a statement naming neither
    // Subcategory nor Day is taken as a month's.
    const bool subcategory = std::strstr(deleteSelf, "Subcategory") != nullptr;
    const bool day = std::strstr(deleteSelf, "Day") != nullptr;
    using Kind = JournalStep::Kind;
    return change(Error::contextNotSaved, [&]() -> StorageDone {
        auto step = beginStep(*main_, subcategory ? Kind::deleteSubcategory : day ? Kind::deleteDay : Kind::deleteMonth);
        const auto bindRow = [&](SQLite::Statement& s) { s.bind(1, *row); };
        step.records(StepRecorder::deleted, condition, bindRow);
        // Only a subcategory's own row is logged. Days and months need no image, since undo makes
        // missing buckets again from the dates kept with the entries.
        if (subcategory) {
            SQLite::Statement name(main_->db(), "SELECT s.name, c.name FROM Subcategory s LEFT JOIN Category c ON "
                                                "c.id = s.heldBy WHERE s.id = ?");
            name.bind(1, *row);
            if (name.executeStep())
                step.describe(std::nullopt, name.getColumn(1).getString() + ": " + name.getColumn(0).getString());
            name.reset();
            step.subcategories(StepRecorder::deleted, "id = ?", bindRow);
        }
        SQLite::Statement records(main_->db(), deleteEntries);
        records.bind(1, *row);
        records.exec();
        SQLite::Statement self(main_->db(), deleteSelf);
        self.bind(1, *row);
        self.exec();
        // Deleting a month's entries also empties its days, and deleting a day may empty its
        // month; both are swept here.
        deleteEmptyBuckets(*main_);
        // No count is set, so finish() uses the entries logged: a day with 12 entries gives a step
        // of 12.
        pendingStep_ = step.finish();
        return {};
    });
}

StorageDone SqliteStore::deleteDay(const Identifier<Day>& day) {
    return deleteWithEntries(resolve(day), "DELETE FROM Record WHERE toDay = ?", "DELETE FROM Day WHERE id = ?");
}

StorageDone SqliteStore::deleteMonth(const Identifier<Month>& month) {
    return deleteWithEntries(resolve(month), "DELETE FROM Record WHERE toMonth = ?", "DELETE FROM Month WHERE id = ?");
}

}  // namespace purso

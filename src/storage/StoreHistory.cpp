// The journal's history: each change kept as a step beside it (StepRecorder), undo and redo of
// steps (flip), the history's list and its pruning. The tables are described in StoreSchema.cpp.

#include "storage/SqliteStoreInternals.h"

#include <fmt/core.h>

#include <array>
#include <chrono>
#include <errno.h>

#include "model/DateFunctions.h"

namespace purso {

namespace {

using Kind = JournalStep::Kind;
using Reason = HistoryRefusal::Reason;

constexpr std::pair<Kind, const char*> kKindWords[] = {
    {Kind::addEntry, "addEntry"},
    {Kind::editEntry, "editEntry"},
    {Kind::deleteEntry, "deleteEntry"},
    {Kind::deleteDay, "deleteDay"},
    {Kind::deleteMonth, "deleteMonth"},
    {Kind::createCategory, "createCategory"},
    {Kind::renameCategory, "renameCategory"},
    {Kind::deleteCategory, "deleteCategory"},
    {Kind::mergeCategories, "mergeCategories"},
    {Kind::createSubcategory, "createSubcategory"},
    {Kind::renameSubcategory, "renameSubcategory"},
    {Kind::deleteSubcategory, "deleteSubcategory"},
    {Kind::batchChange, "batchChange"},
    {Kind::importAdd, "importAdd"},
    {Kind::importJoin, "importJoin"},
    {Kind::importReplace, "importReplace"},
    {Kind::restore, "restore"},
};

const char* kindWord(Kind kind) {
    for (const auto& [k, word] : kKindWords)
        if (k == kind) return word;
    return "addEntry";
}

std::optional<Kind> kindOfWord(const std::string& word) {
    for (const auto& [k, w] : kKindWords)
        if (word == w) return k;
    return std::nullopt;
}

// An entry's image in the history: its values, its buckets as dates, its stamp.
constexpr const char* kRecordImage =
    "r.id, r.sum, r.date, r.note, r.noteFolded, r.toCategory, r.toSubcategory, d.year, d.month, d.day, m.year, "
    "m.month, r.step FROM Record r LEFT JOIN Day d ON d.id = r.toDay LEFT JOIN Month m ON m.id = r.toMonth";
// The start of the statement that logs images for a step and op (numbers of the store's own).
std::string recordLog(std::int64_t step, int op) {
    return fmt::format("INSERT INTO StepRecord(step, op, id, sum, date, note, noteFolded, toCategory, toSubcategory, "
                       "dayYear, dayMonth, dayDay, monthYear, monthMonth, stamp) SELECT {}, {}, ", step, op);
}

std::int64_t sequenceOf(SQLite::Database& db, const char* table) {
    SQLite::Statement query(db, "SELECT seq FROM sqlite_sequence WHERE name = ?");
    query.bind(1, table);
    return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

// The entries' log's last row (0 when empty): a step's rows are the run above it.
std::int64_t lastLogRow(SQLite::Database& db) {
    return db.execAndGet("SELECT coalesce(max(rowid), 0) FROM StepRecord").getInt64();
}

// The first column of a question's one row; its parameters (?1, ?2) take a and b.
std::int64_t countWhere(SQLite::Database& db, const std::string& sql, std::int64_t a = 0, std::int64_t b = 0) {
    SQLite::Statement query(db, sql);
    if (query.getBindParameterCount() >= 1) query.bind(1, a);
    if (query.getBindParameterCount() >= 2) query.bind(2, b);
    return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

// Runs a statement whose every parameter is the step.
void run(SQLite::Database& db, const std::string& sql, std::int64_t step) {
    SQLite::Statement statement(db, sql);
    for (int i = 1; i <= statement.getBindParameterCount(); ++i) statement.bind(i, step);
    statement.exec();
}

// The parts of entries a step changed, as kept in Step.recordParts, and back.
constexpr std::pair<unsigned, const char*> kParts[] = {
    {SqliteStore::StepRecorder::amount, "amount"},
    {SqliteStore::StepRecorder::date, "date"},
    {SqliteStore::StepRecorder::note, "note"},
    {SqliteStore::StepRecorder::filing, "filing"},
};

std::string partsText(unsigned parts) {
    std::string text;
    for (const auto& [part, word] : kParts)
        if (parts & part) text += (text.empty() ? "" : " ") + std::string(word);
    return text;
}

unsigned partsOf(const std::string& text) {
    if (text.empty()) return SqliteStore::StepRecorder::everything;
    unsigned parts = 0;
    for (const auto& [part, word] : kParts)
        if (text.find(word) != std::string::npos) parts |= part;
    return parts;
}

// The columns an undo or redo rewrites for those parts (and the stamp, always).
std::string recordAssignments(unsigned parts) {
    std::string set;
    auto add = [&](const char* assignment) { set += std::string(set.empty() ? "" : ", ") + assignment; };
    if (parts & SqliteStore::StepRecorder::amount) add("sum = l.sum");
    if (parts & SqliteStore::StepRecorder::date)
        add("date = l.date, toDay = (SELECT id FROM Day WHERE year = l.dayYear AND month = l.dayMonth AND day = l.dayDay "
            "LIMIT 1), toMonth = (SELECT id FROM Month WHERE year = l.monthYear AND month = l.monthMonth LIMIT 1)");
    if (parts & SqliteStore::StepRecorder::note) add("note = l.note, noteFolded = l.noteFolded");
    if (parts & SqliteStore::StepRecorder::filing) add("toCategory = l.toCategory, toSubcategory = l.toSubcategory");
    add("step = l.stamp");
    return set;
}

// An entry's image holding only the parts a change rewrites (besides its id and stamp): a batch
// change keeps each entry's filing, not its note or buckets.
std::string recordImage(unsigned parts) {
    if (parts == SqliteStore::StepRecorder::everything) return kRecordImage;
    using R = SqliteStore::StepRecorder;
    const bool date = parts & R::date;
    return fmt::format("r.id, {}, {}, {}, {}, {}, {}, r.step FROM Record r{}", parts & R::amount ? "r.sum" : "NULL",
                       date ? "r.date" : "NULL", parts & R::note ? "r.note, r.noteFolded" : "NULL, NULL",
                       parts & R::filing ? "r.toCategory, r.toSubcategory" : "NULL, NULL",
                       date ? "d.year, d.month, d.day" : "NULL, NULL, NULL", date ? "m.year, m.month" : "NULL, NULL",
                       date ? " LEFT JOIN Day d ON d.id = r.toDay LEFT JOIN Month m ON m.id = r.toMonth" : "");
}

// The step's row, as the rest of the system sees it, and its inserted ranges.
struct StoredStep {
    JournalStep step;
    std::int64_t flippedAt = 0;
    std::int64_t recordsAfter = 0, recordsUpTo = 0, recordsInserted = 0;
    std::int64_t categoriesAfter = 0, categoriesUpTo = 0, categoriesInserted = 0;
    std::int64_t subcategoriesAfter = 0, subcategoriesUpTo = 0, subcategoriesInserted = 0;
    unsigned recordParts = 0;
    // The one filing of every entry it changed, when it filed them all alike.
    std::optional<std::int64_t> filingCategory, filingSubcategory;
    // The runs of the entries' log: as it was made (ops 0, 1), as an undo kept it (ops 2, 3).
    std::int64_t logFrom = 0, logTo = 0, keptFrom = 0, keptTo = 0;
    std::int64_t recordsChanged = 0, recordsDeleted = 0;
    // The entries a replace set aside whole, when it did.
    std::optional<std::int64_t> heldEntries;
};

constexpr const char* kStepColumns =
    "id, kind, madeAt, count, amount, subject, detail, origin, undone, flippedAt, recordsAfter, recordsUpTo, "
    "recordsInserted, categoriesAfter, categoriesUpTo, categoriesInserted, subcategoriesAfter, subcategoriesUpTo, "
    "subcategoriesInserted, recordParts, filingCategory, filingSubcategory, logFrom, logTo, keptFrom, keptTo, recordsChanged, recordsDeleted, heldEntries FROM Step";

StoredStep readStep(SQLite::Statement& q) {
    StoredStep s;
    s.step.id = q.getColumn(0).getInt64();
    s.step.kind = kindOfWord(q.getColumn(1).getString()).value_or(Kind::addEntry);
    s.step.madeAt = q.getColumn(2).getDouble();
    s.step.count = q.getColumn(3).getInt64();
    if (!q.isColumnNull(4)) s.step.amount = q.getColumn(4).getDouble();
    s.step.subject = q.getColumn(5).getString();
    s.step.detail = q.getColumn(6).getString();
    s.step.origin = q.getColumn(7).getString();
    s.step.undone = q.getColumn(8).getInt() != 0;
    s.flippedAt = q.getColumn(9).getInt64();
    s.recordsAfter = q.getColumn(10).getInt64();
    s.recordsUpTo = q.getColumn(11).getInt64();
    s.recordsInserted = q.getColumn(12).getInt64();
    s.categoriesAfter = q.getColumn(13).getInt64();
    s.categoriesUpTo = q.getColumn(14).getInt64();
    s.categoriesInserted = q.getColumn(15).getInt64();
    s.subcategoriesAfter = q.getColumn(16).getInt64();
    s.subcategoriesUpTo = q.getColumn(17).getInt64();
    s.subcategoriesInserted = q.getColumn(18).getInt64();
    s.recordParts = partsOf(q.getColumn(19).getString());
    if (!q.isColumnNull(20)) s.filingCategory = q.getColumn(20).getInt64();
    if (!q.isColumnNull(21)) s.filingSubcategory = q.getColumn(21).getInt64();
    s.logFrom = q.getColumn(22).getInt64();
    s.logTo = q.getColumn(23).getInt64();
    s.keptFrom = q.getColumn(24).getInt64();
    s.keptTo = q.getColumn(25).getInt64();
    s.recordsChanged = q.getColumn(26).getInt64();
    s.recordsDeleted = q.getColumn(27).getInt64();
    if (!q.isColumnNull(28)) s.heldEntries = q.getColumn(28).getInt64();
    return s;
}

std::optional<StoredStep> findStep(SQLite::Database& db, std::int64_t id) {
    SQLite::Statement q(db, std::string("SELECT ") + kStepColumns + " WHERE id = ?");
    q.bind(1, id);
    if (!q.executeStep()) return std::nullopt;
    return readStep(q);
}

std::vector<JournalStep> stepsWhere(SQLite::Database& db, const std::string& where, std::int64_t value) {
    SQLite::Statement q(db, std::string("SELECT ") + kStepColumns + " " + where);
    if (q.getBindParameterCount() > 0) q.bind(1, value);
    std::vector<JournalStep> steps;
    while (q.executeStep()) steps.push_back(readStep(q).step);
    return steps;
}

// The names' tables as the history logs them.
struct NameTable {
    const char* table;
    int kind;
    const char* heldBy;  // the column of the holding category, or NULL
};
constexpr NameTable kCategoryNames{"Category", 0, "NULL"};
constexpr NameTable kSubcategoryNames{"Subcategory", 1, "heldBy"};

void logNames(StoreConnection& c, std::int64_t step, int op, const NameTable& names, const std::string& where,
              const SqliteStore::StepRecorder::Bind& bind) {
    SQLite::Statement log(c.db(), fmt::format("INSERT INTO StepName(step, op, kind, id, name, heldBy, stamp) "
                                              "SELECT {}, {}, {}, id, name, {}, step FROM {} WHERE {} ORDER BY id",
                                              step, op, names.kind, names.heldBy, names.table, where));
    if (bind) bind(log);
    log.exec();
}

}  // namespace

// ---- recording ----

SqliteStore::StepRecorder::StepRecorder(StoreConnection& c, JournalStep::Kind kind, const std::string& origin,
                                        TimeStamp now)
    : c_(c) {
    auto& db = c.db();
    step_.kind = kind;
    step_.madeAt = now;
    step_.origin = origin;
    recordsAfter_ = sequenceOf(db, "Record");
    categoriesAfter_ = sequenceOf(db, "Category");
    subcategoriesAfter_ = sequenceOf(db, "Subcategory");
    logAfter_ = lastLogRow(db);
    SQLite::Statement insert(db, "INSERT INTO Step(kind, madeAt, origin, flippedAt) "
                                 "VALUES(?, ?, ?, (SELECT coalesce(max(flippedAt), 0) + 1 FROM Step))");
    insert.bind(1, kindWord(kind));
    insert.bind(2, now);
    insert.bind(3, origin);
    insert.exec();
    step_.id = db.getLastInsertRowid();
}

void SqliteStore::StepRecorder::records(Op op, const std::string& where, const Bind& bind, unsigned parts) {
    if (op == changed) {
        if (changedParts_ != 0 && changedParts_ != parts)
            throw std::logic_error("one step changes the same parts of all its entries");
        changedParts_ = parts;
    }
    // Deleted entries come back whole; changed ones keep the parts the change rewrites. One step
    // logs changed entries of one kind of change only (its parts are the same for all of them).
    const std::string image = op == changed ? recordImage(parts) : std::string(kRecordImage);
    SQLite::Statement log(c_.db(), recordLog(step_.id, op) + image + " WHERE " + where + " ORDER BY r.id");
    if (bind) bind(log);
    const int logged = log.exec();
    recordsLogged_ += logged;
    (op == changed ? recordsChanged_ : recordsDeleted_) += logged;
}

void SqliteStore::StepRecorder::categories(Op op, const std::string& where, const Bind& bind) {
    logNames(c_, step_.id, op, kCategoryNames, where, bind);
}

void SqliteStore::StepRecorder::subcategories(Op op, const std::string& where, const Bind& bind) {
    logNames(c_, step_.id, op, kSubcategoryNames, where, bind);
}

void SqliteStore::StepRecorder::describe(std::optional<double> amount, std::string subject, std::string detail) {
    step_.amount = amount;
    step_.subject = std::move(subject);
    step_.detail = std::move(detail);
}

JournalStep SqliteStore::StepRecorder::finish() {
    auto& db = c_.db();
    const std::int64_t recordsUpTo = sequenceOf(db, "Record");
    const std::int64_t categoriesUpTo = sequenceOf(db, "Category");
    const std::int64_t subcategoriesUpTo = sequenceOf(db, "Subcategory");
    auto inserted = [&](const char* table, std::int64_t after, std::int64_t upTo) {
        if (upTo <= after) return std::int64_t{0};
        return countWhere(db, fmt::format("SELECT count(*) FROM {} WHERE id > ?1 AND id <= ?2", table), after, upTo);
    };
    const std::int64_t records = inserted("Record", recordsAfter_, recordsUpTo);
    // An import counts the entries it brought, not those a replace removed.
    const bool import = step_.kind == Kind::importAdd || step_.kind == Kind::importJoin ||
                        step_.kind == Kind::importReplace || step_.kind == Kind::restore;
    step_.count = count_.value_or(import ? records : records + recordsLogged_ + heldEntries_.value_or(0));
    SQLite::Statement update(db, "UPDATE Step SET count = ?, amount = ?, subject = ?, detail = ?, kind = ?, "
                                 "recordsAfter = ?, recordsUpTo = ?, recordsInserted = ?, categoriesAfter = ?, "
                                 "categoriesUpTo = ?, categoriesInserted = ?, subcategoriesAfter = ?, "
                                 "subcategoriesUpTo = ?, subcategoriesInserted = ?, recordParts = ?, filingCategory = ?, "
                                 "filingSubcategory = ?, logFrom = ?, logTo = ?, recordsChanged = ?, recordsDeleted = ?, "
                                 "heldEntries = ? WHERE id = ?");
    int i = 1;
    update.bind(i++, step_.count);
    if (step_.amount) update.bind(i++, *step_.amount);
    else update.bind(i++);
    update.bind(i++, step_.subject);
    update.bind(i++, step_.detail);
    update.bind(i++, kindWord(step_.kind));
    update.bind(i++, recordsAfter_);
    update.bind(i++, recordsUpTo);
    update.bind(i++, records);
    update.bind(i++, categoriesAfter_);
    update.bind(i++, categoriesUpTo);
    update.bind(i++, inserted("Category", categoriesAfter_, categoriesUpTo));
    update.bind(i++, subcategoriesAfter_);
    update.bind(i++, subcategoriesUpTo);
    update.bind(i++, inserted("Subcategory", subcategoriesAfter_, subcategoriesUpTo));
    update.bind(i++, changedParts_ == everything || changedParts_ == 0 ? std::string() : partsText(changedParts_));
    if (uniformFiling_) update.bind(i++, uniformFiling_->first);
    else update.bind(i++);
    if (uniformFiling_ && uniformFiling_->second) update.bind(i++, *uniformFiling_->second);
    else update.bind(i++);
    const std::int64_t logTo = lastLogRow(db);
    update.bind(i++, logTo > logAfter_ ? logAfter_ + 1 : 0);
    update.bind(i++, logTo > logAfter_ ? logTo : 0);
    update.bind(i++, recordsChanged_);
    update.bind(i++, recordsDeleted_);
    if (heldEntries_) update.bind(i++, *heldEntries_);
    else update.bind(i++);
    update.bind(i++, step_.id);
    update.exec();
    return step_;
}

std::string entryNames(StoreConnection& c, std::int64_t recordRow) {
    SQLite::Statement q(c.db(), "SELECT c.name, s.name FROM Record r LEFT JOIN Category c ON c.id = r.toCategory "
                                "LEFT JOIN Subcategory s ON s.id = r.toSubcategory WHERE r.id = ?");
    q.bind(1, recordRow);
    if (!q.executeStep()) return {};
    std::string names = q.getColumn(0).getString();
    if (!q.isColumnNull(1)) names += ": " + q.getColumn(1).getString();
    return names;
}

SqliteStore::StepRecorder SqliteStore::beginStep(StoreConnection& c, JournalStep::Kind kind) {
    return StepRecorder(c, kind, shared_->origin, now());
}

TimeStamp SqliteStore::now() const {
    if (shared_->now) return shared_->now();
    using namespace std::chrono;
    // Seconds since 2001-01-01 00:00:00 GMT, as every stored moment.
    return duration<double>(system_clock::now().time_since_epoch()).count() - 978307200.0;
}

void SqliteStore::stepSaved(const JournalStep& step) {
    shared_->lastStepMadeHere = step.id;
    if (shared_->stepObserver) shared_->stepObserver(step);
}

void SqliteStore::describeBulkChange(JournalStep::Kind kind, std::string source) {
    if (auto* bulk = ownBulk()) {
        bulk->kind = kind;
        bulk->source = std::move(source);
    }
}

void SqliteStore::observeSteps(StepObserver observer) { shared_->stepObserver = std::move(observer); }

std::optional<JournalStep> SqliteStore::lastStepMadeHere() {
    const std::int64_t id = shared_->lastStepMadeHere;
    if (id == 0 || !mainUsable(false)) return std::nullopt;
    try {
        if (auto found = findStep(main_->db(), id)) return found->step;
    } catch (const std::exception& error) {
        noteFailure(error);
    }
    return std::nullopt;
}

std::expected<std::vector<JournalStep>, StorageError> SqliteStore::history() {
    if (!mainUsable(false)) return std::unexpected(Error::fetchFailed);
    try {
        return stepsWhere(main_->db(), "ORDER BY id DESC", 0);
    } catch (const std::exception& error) {
        noteFailure(error);
        return std::unexpected(Error::fetchFailed);
    }
}

void SqliteStore::pruneHistory(const HistoryLimits& limits) {
    try {
        auto& db = main_->db();
        const double oldest = now() - std::max(0, limits.days) * 86400.0;
        SQLite::Statement last(db, "SELECT id FROM Step ORDER BY id DESC LIMIT 1 OFFSET ?");
        last.bind(1, std::max(0, limits.steps) - 1);
        // The newest step that goes for the count, if any: it and every older one go.
        std::int64_t below = 0;
        if (limits.steps <= 0) below = std::numeric_limits<std::int64_t>::max();
        else if (last.executeStep()) below = last.getColumn(0).getInt64();
        // No statement may be left running: a table is dropped below.
        last.reset();
        SQLite::Statement any(db, "SELECT 1 FROM Step WHERE id < ? OR madeAt < ? LIMIT 1");
        any.bind(1, below);
        any.bind(2, oldest);
        if (!any.executeStep()) return;
        any.reset();
        Change change(db);
        {
            // Each pruned step's runs of the entries' log.
            SQLite::Statement runs(db, "SELECT logFrom, logTo, keptFrom, keptTo, id, heldEntries FROM Step WHERE id < ? OR "
                                       "madeAt < ?");
            runs.bind(1, below);
            runs.bind(2, oldest);
            SQLite::Statement drop(db, "DELETE FROM StepRecord WHERE rowid BETWEEN ? AND ?");
            std::vector<std::array<std::int64_t, 4>> logRuns;
            std::vector<std::int64_t> held;
            while (runs.executeStep()) {
                logRuns.push_back({runs.getColumn(0).getInt64(), runs.getColumn(1).getInt64(),
                                   runs.getColumn(2).getInt64(), runs.getColumn(3).getInt64()});
                if (!runs.isColumnNull(5)) held.push_back(runs.getColumn(4).getInt64());
            }
            runs.reset();
            for (const auto& run : logRuns) {
                for (int first : {0, 2}) {
                    if (run[first] == 0) continue;
                    drop.reset();
                    drop.bind(1, run[first]);
                    drop.bind(2, run[first + 1]);
                    drop.exec();
                }
            }
            for (const auto step : held) {
                dropHeldJournal(db, heldRemovedName(step));
                dropHeldJournal(db, heldKeptName(step));
            }
        }
        for (const char* sql : {"DELETE FROM StepName WHERE step IN (SELECT id FROM Step WHERE id < ?1 OR madeAt < ?2)",
                                "DELETE FROM Step WHERE id < ?1 OR madeAt < ?2"}) {
            SQLite::Statement prune(db, sql);
            prune.bind(1, below);
            prune.bind(2, oldest);
            prune.exec();
        }
        change.commit();
    } catch (const std::exception& error) {
        // A history that cannot be pruned now (another program writes) is pruned at a later start.
        noteFailure(error);
    }
}

// ---- undo and redo ----

std::optional<HistoryRefusal> SqliteStore::flip(StoreConnection& c, std::int64_t id, bool undo) {
    auto& db = c.db();
    const auto found = findStep(db, id);
    if (!found) return HistoryRefusal{Reason::unknownStep, {}, {}};
    const StoredStep& s = *found;
    // The step's entries in the log, by op: a run of rows as it was made (0, 1) or as an undo
    // kept it (2, 3); `alias` names the log's table in the statement, if it has one.
    auto logged = [&s](const char* ops, const char* alias = "l.") {
        const bool kept = std::string_view(ops).find_first_of("23") != std::string_view::npos;
        const std::int64_t from = kept ? s.keptFrom : s.logFrom, to = kept ? s.keptTo : s.logTo;
        return fmt::format("{0}rowid BETWEEN {1} AND {2} AND {0}op IN ({3})", alias, from, from ? to : -1, ops);
    };
    if (undo && s.step.undone) return HistoryRefusal{Reason::alreadyUndone, {}, {}};
    if (!undo && !s.step.undone) return HistoryRefusal{Reason::notUndone, {}, {}};

    auto refusal = [&](Reason reason) {
        HistoryRefusal r{reason, {}, {}};
        r.later = stepsWhere(db, "WHERE undone = 0 AND flippedAt > ? ORDER BY flippedAt DESC", s.flippedAt);
        if (reason == Reason::laterChanges && r.later.empty()) r.reason = Reason::missingParent;
        return r;
    };

    // Every row the step touched is as its last do, undo or redo left it.
    struct Range {
        const char* table;
        std::int64_t after, upTo, inserted;
    };
    const Range ranges[] = {{"Record", s.recordsAfter, s.recordsUpTo, s.recordsInserted},
                            {"Category", s.categoriesAfter, s.categoriesUpTo, s.categoriesInserted},
                            {"Subcategory", s.subcategoriesAfter, s.subcategoriesUpTo, s.subcategoriesInserted}};
    for (const auto& range : ranges) {
        if (range.upTo <= range.after) continue;
        // An undo checks its entries as it takes them back (below), in the same statements.
        if (undo && std::string_view(range.table) == "Record") continue;
        const auto present = countWhere(db, fmt::format("SELECT count(*) FROM {} WHERE id > ?1 AND id <= ?2", range.table),
                                         range.after, range.upTo);
        if (undo) {
            const auto stamped = countWhere(
                db, fmt::format("SELECT count(*) FROM {} WHERE id > ?1 AND id <= ?2 AND step = {}", range.table, id),
                range.after, range.upTo);
            if (present != range.inserted || stamped != range.inserted) return refusal(Reason::laterChanges);
        } else if (present != 0) {
            return refusal(Reason::laterChanges);
        }
    }
    // Changed rows carry the step's stamp (undo) or their stamp from before it (redo); deleted
    // rows are gone (undo) or there as they were (redo). An undo checks its entries as it takes
    // them back (below); a redo, and every flip's names, here.
    const std::string stampCheck =
        undo ? "(l.op = 0 AND (t.id IS NULL OR t.step IS NOT ?1)) OR (l.op = 1 AND t.id IS NOT NULL)"
             : "l.op IN (0, 1) AND (t.id IS NULL OR t.step IS NOT l.stamp)";
    if (!undo &&
        countWhere(db, fmt::format("SELECT count(*) FROM StepRecord l LEFT JOIN Record t ON t.id = l.id WHERE {} AND ({})",
                                   logged("0, 1"), stampCheck)) != 0)
        return refusal(Reason::laterChanges);
    for (const auto& sql :
         {fmt::format("SELECT count(*) FROM StepName l LEFT JOIN Category t ON t.id = l.id WHERE l.step = ?1 AND "
                      "l.kind = 0 AND l.op IN (0, 1) AND ({})", stampCheck),
          fmt::format("SELECT count(*) FROM StepName l LEFT JOIN Subcategory t ON t.id = l.id WHERE l.step = ?1 AND "
                      "l.kind = 1 AND l.op IN (0, 1) AND ({})", stampCheck)}) {
        if (countWhere(db, sql, id) != 0) return refusal(Reason::laterChanges);
    }

    const std::string recordColumns = recordAssignments(s.recordParts);
    auto recordValues = [&](const char* op) {
        return "SELECT l.id, l.sum, l.date, l.note, l.noteFolded, l.toCategory, l.toSubcategory, "
               "(SELECT id FROM Day WHERE year = l.dayYear AND month = l.dayMonth AND day = l.dayDay LIMIT 1), "
               "(SELECT id FROM Month WHERE year = l.monthYear AND month = l.monthMonth LIMIT 1), l.stamp FROM StepRecord l "
               "WHERE " + logged(op) + " ORDER BY l.rowid";
    };
    const std::string insertRecords =
        "INSERT INTO Record(id, sum, date, note, noteFolded, toCategory, toSubcategory, toDay, toMonth, step) ";
    // The buckets the entries of these ops are filed in, made where they went meanwhile: the days
    // once in a table of their own, then the months and days missing. Nothing to do when the
    // step kept no dates (a batch change keeps filings only).
    auto ensureBuckets = [&](const char* ops) {
        const bool dates = (s.recordParts & StepRecorder::date) ||
                           countWhere(db, fmt::format("SELECT EXISTS (SELECT 1 FROM StepRecord WHERE {} AND op IN (1, 2))",
                                                      logged(ops, "")), id) != 0;
        if (!dates) return;
        db.exec("CREATE TEMP TABLE IF NOT EXISTS FlipDays(year, month, day, PRIMARY KEY(year, month, day)) WITHOUT ROWID");
        db.exec("DELETE FROM temp.FlipDays");
        run(db, fmt::format("INSERT OR IGNORE INTO temp.FlipDays SELECT dayYear, dayMonth, dayDay FROM StepRecord "
                            "WHERE {} AND dayYear IS NOT NULL", logged(ops, "")), id);
        db.exec("INSERT INTO Month(year, month) SELECT DISTINCT f.year, f.month FROM temp.FlipDays f WHERE NOT EXISTS "
                "(SELECT 1 FROM Month m WHERE m.year = f.year AND m.month = f.month)");
        db.exec("INSERT INTO Day(year, month, day) SELECT f.year, f.month, f.day FROM temp.FlipDays f WHERE NOT EXISTS "
                "(SELECT 1 FROM Day d WHERE d.year = f.year AND d.month = f.month AND d.day = f.day)");
        db.exec("DELETE FROM temp.FlipDays");
    };
    auto restoreNames = [&](int op) {
        run(db, fmt::format("UPDATE Category SET name = l.name, step = l.stamp FROM StepName l WHERE l.step = ?1 AND "
                            "l.op = {} AND l.kind = 0 AND l.id = Category.id", op), id);
        run(db, fmt::format("UPDATE Subcategory SET name = l.name, heldBy = l.heldBy, step = l.stamp FROM StepName l "
                            "WHERE l.step = ?1 AND l.op = {} AND l.kind = 1 AND l.id = Subcategory.id", op), id);
    };
    auto insertNames = [&](int op) {
        run(db, fmt::format("INSERT INTO Category(id, name, step) SELECT id, name, stamp FROM StepName WHERE step = ?1 "
                            "AND op = {} AND kind = 0 ORDER BY id", op), id);
        run(db, fmt::format("INSERT INTO Subcategory(id, name, heldBy, step) SELECT id, name, heldBy, stamp FROM "
                            "StepName WHERE step = ?1 AND op = {} AND kind = 1 ORDER BY id", op), id);
    };

    // A large step is flipped as a bulk change is made: without the triggers that count and
    // index entries one at a time; the notes' index follows in one statement per kind of row,
    // and the buckets are counted at the end. The triggers come back before the commit (or with
    // the rollback).
    const bool large = s.heldEntries || s.recordsInserted + (s.logFrom ? s.logTo - s.logFrom + 1 : 0) > 20000;
    if (large)
        db.exec("DROP TRIGGER IF EXISTS RecordInserted; DROP TRIGGER IF EXISTS RecordDeleted; "
                "DROP TRIGGER IF EXISTS RecordNoteAdded; DROP TRIGGER IF EXISTS RecordNoteRemoved");
    auto removeRecords = [&](const std::string& where) {
        if (large)
            db.exec("INSERT INTO RecordNoteIndex(RecordNoteIndex, rowid, noteFolded) SELECT 'delete', id, noteFolded "
                    "FROM Record WHERE noteFolded IS NOT NULL AND " + where);
        return db.exec("DELETE FROM Record WHERE " + where);
    };
    auto indexInserted = [&](int op) {
        if (large)
            db.exec(fmt::format("INSERT INTO RecordNoteIndex(rowid, noteFolded) SELECT id, noteFolded FROM StepRecord "
                                "WHERE {} AND noteFolded IS NOT NULL", logged(op == StepRecorder::deleted ? "1" : "2", "")));
    };
    try {
        if (undo) {
            // What the step left, kept for a redo.
            const std::int64_t keptAfter = lastLogRow(db);
            if (!s.filingCategory)
                db.exec(fmt::format("{}{} WHERE r.id IN (SELECT id FROM StepRecord WHERE {}) ORDER BY r.id",
                                    recordLog(id, StepRecorder::changedAfter), recordImage(s.recordParts),
                                    logged("0", "")));
            if (s.recordsUpTo > s.recordsAfter && !s.heldEntries)
                db.exec(fmt::format("{}{} WHERE r.id > {} AND r.id <= {} ORDER BY r.id",
                                    recordLog(id, StepRecorder::inserted), kRecordImage, s.recordsAfter, s.recordsUpTo));
            // What it kept is one run above the log's last row before it.
            const std::int64_t keptTo = lastLogRow(db);
            SQLite::Statement kept(db, "UPDATE Step SET keptFrom = ?, keptTo = ? WHERE id = ?");
            kept.bind(1, keptTo > keptAfter ? keptAfter + 1 : 0);
            kept.bind(2, keptTo > keptAfter ? keptTo : 0);
            kept.bind(3, id);
            kept.exec();
            for (const auto* names : {&kCategoryNames, &kSubcategoryNames}) {
                const bool category = names->kind == 0;
                logNames(c, id, StepRecorder::changedAfter, *names,
                         fmt::format("id IN (SELECT id FROM StepName WHERE step = {} AND op = 0 AND kind = {})", id,
                                     names->kind),
                         {});
                const std::int64_t after = category ? s.categoriesAfter : s.subcategoriesAfter;
                const std::int64_t upTo = category ? s.categoriesUpTo : s.subcategoriesUpTo;
                if (upTo > after)
                    logNames(c, id, StepRecorder::inserted, *names, fmt::format("id > {} AND id <= {}", after, upTo), {});
            }
            // Out go the rows it inserted, back come the names, then the entries as they were.
            // Each entry it inserted goes only as it left it: one changed or deleted since is a later change.
            if (s.heldEntries) {
                // A replace: the journal holds exactly the entries it brought, as it left them, and
                // they go aside whole while the entries it removed come back.
                SQLite::Statement now(db, "SELECT count(*), count(CASE WHEN step IS ? THEN 1 END), coalesce(min(id), 0) "
                                          "FROM Record");
                now.bind(1, id);
                now.executeStep();
                const bool asLeft = now.getColumn(0).getInt64() == s.recordsInserted &&
                                    now.getColumn(1).getInt64() == s.recordsInserted &&
                                    (s.recordsInserted == 0 || now.getColumn(2).getInt64() > s.recordsAfter);
                now.reset();
                if (!asLeft) return refusal(Reason::laterChanges);
                swapJournal(db, heldKeptName(id), heldRemovedName(id));
            } else if (s.recordsUpTo > s.recordsAfter &&
                       removeRecords(fmt::format("id > {} AND id <= {} AND step = {}", s.recordsAfter, s.recordsUpTo,
                                                 id)) != s.recordsInserted) {
                return refusal(Reason::laterChanges);
            }
            insertNames(StepRecorder::deleted);
            restoreNames(StepRecorder::changed);
            ensureBuckets("0, 1");
            // Each entry it changed comes back only as the step left it (its stamp), and each it deleted
            // only into a place nobody took (the insert's unique id).
            if (db.exec("UPDATE Record SET " + recordColumns + " FROM StepRecord l WHERE " + logged("0") +
                        fmt::format(" AND l.id = Record.id AND Record.step IS {}", id)) != s.recordsChanged)
                return refusal(Reason::laterChanges);
            db.exec(insertRecords + recordValues("1"));
            indexInserted(StepRecorder::deleted);
            for (const auto& [table, after, upTo] :
                 {std::tuple{"Subcategory", s.subcategoriesAfter, s.subcategoriesUpTo},
                  std::tuple{"Category", s.categoriesAfter, s.categoriesUpTo}}) {
                if (upTo <= after) continue;
                SQLite::Statement remove(db, fmt::format("DELETE FROM {} WHERE id > ? AND id <= ?", table));
                remove.bind(1, after);
                remove.bind(2, upTo);
                remove.exec();
            }
        } else {
            // Back come the rows it inserted and what it changed; out go the rows it deleted.
            insertNames(StepRecorder::inserted);
            if (s.heldEntries) {
                // A replace again: the journal holds exactly the entries its undo brought back, as it
                // left them (no later stamp, no entry added), and the entries it brought return.
                SQLite::Statement now(db, "SELECT count(*), coalesce(max(id), 0), coalesce(max(step), 0) FROM Record");
                now.executeStep();
                const bool asLeft = now.getColumn(0).getInt64() == *s.heldEntries &&
                                    now.getColumn(1).getInt64() <= s.recordsAfter && now.getColumn(2).getInt64() < id;
                now.reset();
                if (!asLeft) return refusal(Reason::laterChanges);
                swapJournal(db, heldRemovedName(id), heldKeptName(id));
            }
            restoreNames(StepRecorder::changedAfter);
            ensureBuckets("2, 3");
            db.exec(insertRecords + recordValues("2"));
            indexInserted(StepRecorder::inserted);
            if (s.filingCategory) {
                SQLite::Statement refile(db, "UPDATE Record SET toCategory = ?, toSubcategory = ?, step = ? WHERE id IN "
                                             "(SELECT id FROM StepRecord WHERE " + logged("0", "") + ")");
                refile.bind(1, *s.filingCategory);
                if (s.filingSubcategory) refile.bind(2, *s.filingSubcategory);
                else refile.bind(2);
                refile.bind(3, id);
                refile.exec();
            } else {
                db.exec("UPDATE Record SET " + recordColumns + " FROM StepRecord l WHERE " + logged("3") +
                        " AND l.id = Record.id");
            }
            removeRecords(fmt::format("id IN (SELECT id FROM StepRecord WHERE {})", logged("1", "")));
            run(db, "DELETE FROM Subcategory WHERE id IN (SELECT id FROM StepName WHERE step = ?1 AND op = 1 AND kind = 1)",
                id);
            run(db, "DELETE FROM Category WHERE id IN (SELECT id FROM StepName WHERE step = ?1 AND op = 1 AND kind = 0)",
                id);
            if (s.keptFrom) db.exec(fmt::format("DELETE FROM StepRecord WHERE rowid BETWEEN {} AND {}", s.keptFrom, s.keptTo));
            run(db, "UPDATE Step SET keptFrom = 0, keptTo = 0 WHERE id = ?1", id);
            run(db, "DELETE FROM StepName WHERE step = ?1 AND op IN (2, 3)", id);
        }
    } catch (const SQLite::Exception& error) {
        // A name taken meanwhile (its unique index) is a later change; anything else a failure.
        if ((error.getErrorCode() & 0xff) == SQLITE_CONSTRAINT) return refusal(Reason::laterChanges);
        throw;
    }

    // No entry is left without its category or subcategory, no subcategory without its category.
    const std::string undoFilings = fmt::format(
        "SELECT count(*) FROM (SELECT DISTINCT toCategory, toSubcategory FROM StepRecord l WHERE {} AND toCategory IS NOT "
        "NULL{}) v WHERE NOT EXISTS (SELECT 1 FROM Category c WHERE c.id = v.toCategory) OR (v.toSubcategory IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM Subcategory s WHERE s.id = v.toSubcategory))",
        logged(undo ? "0, 1" : "2, 3"),
        undo ? "" : " UNION SELECT filingCategory, filingSubcategory FROM Step WHERE id = ?1 AND filingCategory IS NOT NULL");
    const char* orphans[] = {
        // The filings the flip wrote: those of the images it put back (before the step for an
        // undo, after it for a redo), and a batch change's one filing.
        undoFilings.c_str(),
        "SELECT count(*) FROM Record r WHERE r.toCategory IN (SELECT id FROM StepName WHERE step = ?1 AND kind = 0) AND "
        "NOT EXISTS (SELECT 1 FROM Category c WHERE c.id = r.toCategory)",
        "SELECT count(*) FROM Record r WHERE r.toSubcategory IN (SELECT id FROM StepName WHERE step = ?1 AND kind = 1) "
        "AND NOT EXISTS (SELECT 1 FROM Subcategory s WHERE s.id = r.toSubcategory)",
        "SELECT count(*) FROM Subcategory s WHERE s.heldBy IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Category c WHERE "
        "c.id = s.heldBy) AND (s.heldBy IN (SELECT id FROM StepName WHERE step = ?1 AND kind = 0) OR s.id IN (SELECT "
        "id FROM StepName WHERE step = ?1 AND kind = 1))",
    };
    for (const char* sql : orphans)
        if (countWhere(db, sql, id) != 0) return refusal(Reason::laterChanges);
    // Rows inserted by the step and removed by its undo leave no entry pointing at them.
    if (undo) {
        for (const auto& [sql, after, upTo] :
             {std::tuple{"SELECT count(*) FROM Record WHERE toCategory > ?1 AND toCategory <= ?2", s.categoriesAfter,
                         s.categoriesUpTo},
              std::tuple{"SELECT count(*) FROM Record WHERE toSubcategory > ?1 AND toSubcategory <= ?2",
                         s.subcategoriesAfter, s.subcategoriesUpTo},
              std::tuple{"SELECT count(*) FROM Subcategory WHERE heldBy > ?1 AND heldBy <= ?2", s.categoriesAfter,
                         s.categoriesUpTo}}) {
            if (upTo > after && countWhere(db, sql, after, upTo) != 0) return refusal(Reason::laterChanges);
        }
    }
    if (large) {
        db.exec("UPDATE Day SET recordCount = (SELECT count(*) FROM Record WHERE toDay = Day.id)");
        db.exec("UPDATE Month SET recordCount = (SELECT count(*) FROM Record WHERE toMonth = Month.id)");
        db.exec(kCountTriggers);
        db.exec(kNoteIndexTriggers);
    }
    deleteEmptyBuckets(c);
    SQLite::Statement mark(db, "UPDATE Step SET undone = ?, flippedAt = (SELECT max(flippedAt) + 1 FROM Step) WHERE id = ?");
    mark.bind(1, undo ? 1 : 0);
    mark.bind(2, id);
    mark.exec();
    return std::nullopt;
}

HistoryOutcome SqliteStore::flipSteps(bool undo, std::optional<std::int64_t> step, bool withLater, bool dryRun) {
    auto failed = [this](StorageError error) {
        return std::unexpected(HistoryRefusal{Reason::storeFailed, {}, error});
    };
    if (!mainUsable(true)) return failed(Error::contextNotSaved);
    std::vector<JournalStep> done;
    std::optional<HistoryRefusal> refused;
    WiderPageCache wider(main_->db());
    const auto saved = change(Error::contextNotSaved, [&]() -> StorageDone {
        done.clear();
        refused.reset();
        auto& db = main_->db();
        std::int64_t target = 0;
        if (step) {
            target = *step;
        } else {
            const auto latest = stepsWhere(db,
                                           undo ? "WHERE undone = 0 ORDER BY flippedAt DESC LIMIT 1"
                                                : "WHERE undone = 1 ORDER BY flippedAt DESC LIMIT 1",
                                           0);
            if (latest.empty()) {
                refused = HistoryRefusal{undo ? Reason::nothingToUndo : Reason::nothingToRedo, {}, {}};
                return std::unexpected(Error::contextNotSaved);
            }
            target = latest.front().id;
        }
        std::vector<std::int64_t> order;
        if (undo && withLater) {
            if (const auto found = findStep(db, target); found && !found->step.undone)
                for (const auto& later :
                     stepsWhere(db, "WHERE undone = 0 AND flippedAt > ? ORDER BY flippedAt DESC", found->flippedAt))
                    order.push_back(later.id);
        }
        order.push_back(target);
        for (auto id : order) {
            if (auto refusal = flip(*main_, id, undo)) {
                refused = std::move(*refusal);
                return std::unexpected(Error::contextNotSaved);
            }
            if (auto flipped = findStep(db, id)) done.push_back(flipped->step);
        }
        // A dry run answers and keeps nothing.
        if (dryRun) return std::unexpected(Error::contextNotSaved);
        return {};
    });
    if (refused) return std::unexpected(std::move(*refused));
    if (dryRun && !done.empty()) return done;
    if (!saved) return failed(saved.error());
    return done;
}

HistoryOutcome SqliteStore::undo(std::optional<std::int64_t> step, bool withLater, bool dryRun) {
    return flipSteps(true, step, withLater, dryRun);
}

HistoryOutcome SqliteStore::redo(std::optional<std::int64_t> step, bool dryRun) {
    return flipSteps(false, step, false, dryRun);
}

}  // namespace purso

#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <functional>
#include <string>

#include "storage/JournalHistory.h"
#include "storage/StorageServices.h"
#include "storage/StoreFailure.h"
#include "storage/StoreOpenFailure.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace purso {

class BackgroundQueue;
class RawStatement;
class StoreConnection;

// How the store waits for another connection's write lock before it gives up with `busy`.
struct StoreOptions {
    std::chrono::milliseconds busyTimeout{5000};
    // The program whose steps these are, as the journal's history names it (this process's
    // program name when empty).
    std::string origin;
    // How much history is kept; pruned at open.
    HistoryLimits history;
    // The current moment (seconds since 2001-01-01 GMT) for the steps' times and the pruning;
    // the system clock when empty.
    std::function<TimeStamp()> now;
};

// The one store service: every category, entry, bucket and batch operation goes through it, on
// one SQLite file.
//
// Threads: the main connection belongs to the thread that opened the store (the main thread),
// and every operation but the bulk change and fetchRecords' reading runs there. A bulk change
// (import, remove all) opens its own connection on the thread that begins it (the import's
// background task) and keeps it until its final save or its rollback, so the main thread goes
// on reading the last committed journal meanwhile. While a bulk change runs, ordinary changes
// are refused at once (`contextNotSaved`, reason `busy`) instead of waiting on its lock.
// fetchRecords reads on the background queue over a connection of its own. A connection used
// from a thread that does not own it is refused, and a debug build stops with a message naming
// the thread.
//
// Changing operations are each one transaction; the bulk change is one transaction from its
// first change to its final save. Record queries are cached until the next save, or until
// another connection or process commits.
class SqliteStore final : public CategoryService,
                                            public RecordService,
                                            public JournalService,
                                            public RecordFetchService,
                                            public ImportableStorage,
                                            public BatchChangeService,
                                            public JournalHistoryService {
public:
    using Error = StorageError;

    // Opens (or creates) the store file. The message names the file when it cannot be used.
    static std::expected<std::unique_ptr<SqliteStore>, StoreOpenFailure> open(
        const std::filesystem::path& file, BackgroundQueue& queue, StoreOptions options = {});
    ~SqliteStore() override;

    const std::string& storeIdentifier() const;

    // Why the last failed operation of this process failed (busy, read-only, disk full, ...).
    // Any thread may ask; the answer is the latest failure of any connection of this store.
    StoreFailureReason lastFailureReason() const;

    // CategoryGetter, SubcategoryGetter, CategoryCreater, CategorySubcategoriesCountGetter
    StorageResult<std::vector<Category>> categories() override;
    StorageResult<std::vector<Category>> categoriesMatching(std::string_view text) override;
    StorageResult<std::vector<Subcategory>> subcategories(const Identifier<Category>& category) override;
    StorageResult<std::vector<Subcategory>> subcategoriesMatching(const Identifier<Category>& category,
                                                                 std::string_view text) override;
    StorageDone createCategory(std::string_view name) override;
    std::optional<int> subcategoriesCount(const Identifier<Category>& category) override;

    // CategoryService
    StorageDone renameCategory(const Identifier<Category>& category, std::string_view name) override;
    StorageDone deleteCategory(const Identifier<Category>& category) override;
    std::optional<int> categoryRecordsCount(const Identifier<Category>& category) override;
    StorageDone createSubcategory(std::string_view name, const Identifier<Category>& category) override;
    StorageDone renameSubcategory(const Identifier<Subcategory>& subcategory, std::string_view name) override;
    StorageDone deleteSubcategory(const Identifier<Subcategory>& subcategory) override;
    std::optional<int> subcategoryRecordsCount(const Identifier<Subcategory>& subcategory) override;
    // Files every entry of `from` under `into` and deletes `from`, as one change: each subcategory
    // of `from` moves to `into` with its entries, or, where `into` has one of the same name, its
    // entries join that one. A category merged into itself is refused (gettingObjectByIdFailed).
    StorageDone mergeCategory(const Identifier<Category>& from, const Identifier<Category>& into);

    // RecordService
    StorageDone addRecord(const Record::Data& data) override;
    StorageDone updateRecord(const Identifier<Record>& record, const Record::Data& data) override;
    StorageDone deleteRecord(const Identifier<Record>& record) override;
    // The entry an identifier names, when it still exists (else gettingObjectByIdFailed).
    StorageResult<Record> record(const Identifier<Record>& record);

    // JournalService
    StorageResult<std::vector<Month>> months() override;
    StorageResult<std::vector<Day>> days(const Identifier<Month>& month) override;
    StorageResult<std::vector<Record>> dayRecords(const Identifier<Day>& day) override;
    StorageResult<std::vector<Record>> searchRecords(std::string_view text) override;
    void searchRecords(std::string text, SearchCompletion completion) override;
    StorageDone deleteMonth(const Identifier<Month>& month) override;
    StorageDone deleteDay(const Identifier<Day>& day) override;

    // RecordFetchService
    void fetchRecords(const RecordFetchPredicate& predicate, Completion completion) override;

    // ImportableStorage: on the thread of the bulk change (the one that begins it).
    StorageDone removeAllRecords() override;
    StorageResult<RecordArray> allRecords() override;
    bool importRecord(const PlainRecordData& data) override;
    StorageDone openImportContext() override;
    void commitImportContext() override;
    void abandonImportContext() override;
    StorageDone save() override;

    // BatchChangeService
    StorageResult<std::vector<Record>> batchRecords(const BatchFetchPredicate& predicate) override;
    std::optional<StorageDone> applyBatchChange(const Identifier<Category>& category,
                                                const std::optional<Identifier<Subcategory>>& subcategory,
                                                const std::vector<Record>& records) override;

    void describeBulkChange(JournalStep::Kind kind, std::string source) override;

    // JournalHistoryService
    std::expected<std::vector<JournalStep>, StorageError> history() override;
    HistoryOutcome undo(std::optional<std::int64_t> step = std::nullopt, bool withLater = false,
                        bool dryRun = false) override;
    HistoryOutcome redo(std::optional<std::int64_t> step = std::nullopt, bool dryRun = false) override;
    std::optional<JournalStep> lastStepMadeHere() override;
    void observeSteps(StepObserver observer) override;

    // For tests and tools: how many cached query results are held.
    std::size_t cachedQueryCount() const;

    struct Shared;
    struct BulkChange;
    class Change;
    class StepRecorder;

private:
    SqliteStore(std::unique_ptr<StoreConnection> main, std::shared_ptr<Shared> shared,
                                  BackgroundQueue& queue);

    // The row behind an identifier text of this store and entity, when it still exists.
    std::optional<std::int64_t> resolve(const std::string& rawValue, const char* entity);
    template <class Kind>
    std::optional<std::int64_t> resolve(const Identifier<Kind>& id);

    // Checks that the main connection may be used now: on its thread, and for a change, with no
    // bulk change running. Records the reason when not.
    bool mainUsable(bool forChange);
    // The running bulk change, when the calling thread owns it.
    BulkChange* ownBulk();
    void noteFailure(StoreFailureReason reason) const;
    void noteFailure(const std::exception& error) const;
    // Runs one ordinary change as a savepoint on the main connection: `body` returns its own
    // failure or success; the change is saved (cache dropped, committed) or rolled back whole.
    template <class Body>
    StorageDone change(StorageError onException, Body&& body);

    std::optional<std::int64_t> monthBucket(StoreConnection& c, BulkChange* bulk, int year, int month);
    std::optional<std::int64_t> dayBucket(StoreConnection& c, BulkChange* bulk, int year, int month, int day);
    std::optional<std::int64_t> categoryNamed(StoreConnection& c, BulkChange* bulk, std::string_view name);
    std::optional<std::int64_t> subcategoryNamed(StoreConnection& c, BulkChange* bulk, std::int64_t category,
                                                 std::string_view name);
    // Adds an entry, or rewrites the one `record` names.
    StorageDone writeRecord(const Identifier<Record>* record, const Record::Data& data);
    static void deleteEmptyBuckets(StoreConnection& c);
    // Deletes a day, a month or a subcategory with its entries and the buckets they leave empty.
    StorageDone deleteWithEntries(std::optional<std::int64_t> row, const char* deleteEntries, const char* deleteSelf);
    bool categoryNameTaken(std::string_view name);
    std::optional<bool> subcategoryNameTaken(std::int64_t category, std::string_view name);
    StorageResult<std::vector<Subcategory>> listSubcategories(const Identifier<Category>& category,
                                                              std::optional<std::string_view> text);
    StorageResult<std::vector<Category>> listCategories(std::optional<std::string_view> text);
    std::optional<int> countOf(const char* sql, std::optional<std::int64_t> row);
    // The journal's search on a connection of the calling thread.
    StorageResult<std::vector<Record>> searchOn(StoreConnection& c, std::string_view text);
    // Runs a record query on a connection and maps its rows.
    std::vector<Record> queryRecords(StoreConnection& c, const std::string& sql,
                                     const std::function<void(RawStatement&)>& bind);
    // Renames a category or subcategory row as one saved change.
    StorageDone writeName(const char* sql, std::int64_t row, std::string_view name);
    // Drops cached answers when another connection or process wrote since the last look.
    void dropCacheIfChangedElsewhere();
    // Ends the bulk change: rolls it back (unless already committed) and closes its connection.
    void endBulk();
    // Writes the bulk change's pending entries; false (and the bulk change failed) when it cannot.
    bool writePending(BulkChange& bulk);

    // Begins the step of a change on a connection inside its transaction.
    StepRecorder beginStep(StoreConnection& c, JournalStep::Kind kind);
    // A step saved: remembered as this store's latest, and told to the observer.
    void stepSaved(const JournalStep& step);
    // Takes back (undo) or reapplies one step inside the transaction of `c`; the refusal when its
    // rows are no longer as it left them, or it would leave an entry without its category.
    std::optional<HistoryRefusal> flip(StoreConnection& c, std::int64_t step, bool undo);
    HistoryOutcome flipSteps(bool undo, std::optional<std::int64_t> step, bool withLater, bool dryRun);
    // Drops the steps beyond the limits (at open).
    void pruneHistory(const HistoryLimits& limits);
    TimeStamp now() const;

    std::unique_ptr<StoreConnection> main_;
    std::shared_ptr<Shared> shared_;
    BackgroundQueue& queue_;
    // The bulk change, made and used only by the thread that began it; `bulkRunning` in Shared
    // tells the others that one runs.
    std::unique_ptr<BulkChange> bulk_;
    // The step the running ordinary change made, told once the change is saved.
    std::optional<JournalStep> pendingStep_;
};

}  // namespace purso

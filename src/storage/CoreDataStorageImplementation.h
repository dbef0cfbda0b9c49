#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "storage/StorageServices.h"
#include "storage/StoreFailure.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace purso {

class BackgroundQueue;
class RawStatement;
class RecordMapper;

// The one store service: every category, entry, bucket and batch operation goes through it, on
// one SQLite file. Changing operations are each one transaction; the bulk change of an import
// is one transaction from its first change to its final save. Record queries run on the
// background queue over their own read connection and are cached until the next save.
class CoreDataStorageImplementation final : public CategoryService,
                                            public RecordService,
                                            public JournalService,
                                            public RecordFetchService,
                                            public ImportableStorage,
                                            public BatchChangeService {
public:
    using _Error = StorageError;

    // Opens (or creates) the store file. The message names the file when it cannot be used.
    static std::expected<std::unique_ptr<CoreDataStorageImplementation>, std::string> open(
        const std::filesystem::path& file, BackgroundQueue& queue);
    ~CoreDataStorageImplementation() override;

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

    // Get-or-create by exact name, for the import; nothing is saved. Row ids of the store.
    std::optional<std::int64_t> categoryNamed(std::string_view name);
    std::optional<std::int64_t> subcategoryNamed(std::int64_t category, std::string_view name);

    // RecordService
    StorageDone addRecord(const Record::Data& data) override;
    StorageDone updateRecord(const Identifier<Record>& record, const Record::Data& data) override;
    StorageDone deleteRecord(const Identifier<Record>& record) override;

    // JournalService
    StorageResult<std::vector<Month>> months() override;
    StorageResult<std::vector<Day>> days(const Identifier<Month>& month) override;
    StorageResult<std::vector<Record>> dayRecords(const Identifier<Day>& day) override;
    StorageResult<std::vector<Record>> searchRecords(std::string_view text) override;
    StorageDone deleteMonth(const Identifier<Month>& month) override;
    StorageDone deleteDay(const Identifier<Day>& day) override;

    // RecordFetchService
    void fetchRecords(const RecordFetchPredicate& predicate, Completion completion) override;

    // ImportableStorage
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

    // For tests and tools: how many cached query results are held.
    std::size_t cachedQueryCount() const;

    struct Shared;
    class Change;

private:
    CoreDataStorageImplementation(std::unique_ptr<SQLite::Database> db, std::shared_ptr<Shared> shared,
                                  BackgroundQueue& queue);

    // The row behind an identifier text of this store and entity, when it still exists.
    std::optional<std::int64_t> resolve(const std::string& rawValue, const char* entity);
    template <class Kind>
    std::optional<std::int64_t> resolve(const Identifier<Kind>& id);

    std::optional<std::int64_t> monthBucket(int year, int month);
    std::optional<std::int64_t> dayBucket(int year, int month, int day);
    // Adds an entry, or rewrites the one `record` names.
    StorageDone writeRecord(const Identifier<Record>* record, const Record::Data& data);
    void deleteEmptyBuckets();
    // Deletes a day, a month or a subcategory with its entries and the buckets they leave empty.
    StorageDone deleteWithEntries(std::optional<std::int64_t> row, const char* deleteEntries, const char* deleteSelf);
    bool categoryNameTaken(std::string_view name);
    std::optional<bool> subcategoryNameTaken(std::int64_t category, std::string_view name);
    StorageResult<std::vector<Subcategory>> listSubcategories(const Identifier<Category>& category,
                                                              std::optional<std::string_view> text);
    StorageResult<std::vector<Category>> listCategories(std::optional<std::string_view> text);
    std::optional<int> countOf(const char* sql, std::optional<std::int64_t> row);
    // Runs a record query on the main connection and maps its rows.
    std::vector<Record> queryRecords(const std::string& sql, const std::function<void(RawStatement&)>& bind);
    // Ends a change: drops every cached query, then commits (unless a bulk change is open).
    StorageDone saveChange(Change& change);
    void clearBulkLookups();
    void recountBulkBuckets();
    // Renames a category or subcategory row as one saved change.
    StorageDone writeName(const char* sql, std::int64_t row, std::string_view name);
    SQLite::Statement& statement(const char* sql);

    std::unique_ptr<SQLite::Database> db_;
    std::shared_ptr<Shared> shared_;
    BackgroundQueue& queue_;
    // Prepared statements of the hot paths (adding and importing entries), by their SQL text.
    std::unordered_map<const char*, std::unique_ptr<SQLite::Statement>> statements_;

    // The bulk change of an import: open from the first bulk step until the final save.
    bool bulkOpen_ = false;
    // Lookups of buckets and names during a bulk change, so a million imported entries do not
    // each query them again. Dropped whenever the bulk change or one entry of it rolls back.
    std::map<std::pair<int, int>, std::int64_t> bulkMonths_;
    std::map<std::tuple<int, int, int>, std::int64_t> bulkDays_;
    std::unordered_map<std::string, std::int64_t> bulkCategories_;
    std::map<std::pair<std::int64_t, std::string>, std::int64_t> bulkSubcategories_;
    // Which bucket counts the bulk change's final save must bring up to date: the buckets that
    // imported entries were filed in, or every one after any other change.
    std::set<std::int64_t> bulkTouchedDays_;
    std::set<std::int64_t> bulkTouchedMonths_;
    bool bulkRecountAll_ = false;
};

}  // namespace purso

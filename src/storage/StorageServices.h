#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/PlainRecordData.h"
#include "model/Record.h"
#include "storage/JournalHistory.h"
#include "storage/RecordFetchPredicate.h"
#include "storage/StorageError.h"

namespace purso {

// The narrow roles through which the rest of the system reaches the store. One store service
// answers all of them. Operations other than fetchRecords finish before they return.

template <class T>
using StorageResult = std::expected<T, StorageError>;
using StorageDone = std::expected<void, StorageError>;

class CategoryGetter {
public:
    virtual ~CategoryGetter() = default;
    virtual StorageResult<std::vector<Category>> categories() = 0;
    // Names containing the text, ignoring case and diacritics; all when the text is blank.
    virtual StorageResult<std::vector<Category>> categoriesMatching(std::string_view text) = 0;
};

class SubcategoryGetter {
public:
    virtual ~SubcategoryGetter() = default;
    virtual StorageResult<std::vector<Subcategory>> subcategories(const Identifier<Category>& category) = 0;
    virtual StorageResult<std::vector<Subcategory>> subcategoriesMatching(const Identifier<Category>& category,
                                                                         std::string_view text) = 0;
};

class CategoryCreater {
public:
    virtual ~CategoryCreater() = default;
    virtual StorageDone createCategory(std::string_view name) = 0;
};

class CategorySubcategoriesCountGetter {
public:
    virtual ~CategorySubcategoriesCountGetter() = default;
    virtual std::optional<int> subcategoriesCount(const Identifier<Category>& category) = 0;
};

class CategoryService : public virtual CategoryGetter,
                        public virtual SubcategoryGetter,
                        public virtual CategoryCreater,
                        public virtual CategorySubcategoriesCountGetter {
public:
    virtual StorageDone renameCategory(const Identifier<Category>& category, std::string_view name) = 0;
    // The category, its subcategories and all their entries go.
    virtual StorageDone deleteCategory(const Identifier<Category>& category) = 0;
    virtual std::optional<int> categoryRecordsCount(const Identifier<Category>& category) = 0;
    virtual StorageDone createSubcategory(std::string_view name, const Identifier<Category>& category) = 0;
    virtual StorageDone renameSubcategory(const Identifier<Subcategory>& subcategory, std::string_view name) = 0;
    virtual StorageDone deleteSubcategory(const Identifier<Subcategory>& subcategory) = 0;
    virtual std::optional<int> subcategoryRecordsCount(const Identifier<Subcategory>& subcategory) = 0;
};

class RecordService {
public:
    virtual ~RecordService() = default;
    virtual StorageDone addRecord(const Record::Data& data) = 0;
    virtual StorageDone updateRecord(const Identifier<Record>& record, const Record::Data& data) = 0;
    virtual StorageDone deleteRecord(const Identifier<Record>& record) = 0;
};

class JournalService {
public:
    virtual ~JournalService() = default;
    // Newest month first.
    virtual StorageResult<std::vector<Month>> months() = 0;
    // The days of a month, newest first.
    virtual StorageResult<std::vector<Day>> days(const Identifier<Month>& month) = 0;
    // The entries of a day, newest first.
    virtual StorageResult<std::vector<Record>> dayRecords(const Identifier<Day>& day) = 0;
    // Entries whose note contains the text (ignoring case and diacritics) or whose amount is
    // the text read as a number, either sign; newest first.
    virtual StorageResult<std::vector<Record>> searchRecords(std::string_view text) = 0;
    using SearchCompletion = std::function<void(StorageResult<std::vector<Record>>)>;
    // The same search on the background queue over a read connection of its own, so the main
    // thread never waits for it; the completion runs on the background queue.
    virtual void searchRecords(std::string text, SearchCompletion completion) = 0;
    virtual StorageDone deleteMonth(const Identifier<Month>& month) = 0;
    virtual StorageDone deleteDay(const Identifier<Day>& day) = 0;
};

class RecordFetchService {
public:
    virtual ~RecordFetchService() = default;
    using Completion = std::function<void(StorageResult<RecordArray>)>;
    // Newest first. A cached answer is delivered before returning, on the caller's thread;
    // otherwise the answer comes later from the background queue.
    virtual void fetchRecords(const RecordFetchPredicate& predicate, Completion completion) = 0;
};

// What an import needs. The removal of `replace`, every imported entry and the final save are
// one transaction: until `save` after `commitImportContext`, nothing reaches the file.
class ImportableStorage {
public:
    virtual ~ImportableStorage() = default;
    virtual StorageDone removeAllRecords() = 0;
    virtual StorageResult<RecordArray> allRecords() = 0;
    // Finds or creates the buckets, the category and the subcategory by exact name; false when
    // any step fails, leaving nothing of this entry behind.
    virtual bool importRecord(const PlainRecordData& data) = 0;
    // Begins the bulk change, taking the journal's write lock at once; fails (busy, read-only,
    // ...) leaving nothing open.
    [[nodiscard]] virtual StorageDone openImportContext() = 0;
    virtual void commitImportContext() = 0;
    // Drops everything since the bulk change began (a failed or cancelled import).
    virtual void abandonImportContext() = 0;
    // Commits the bulk change (or any pending change) and drops every cached query result.
    virtual StorageDone save() = 0;
    // What the bulk change under way is, for the journal's history: an import (add, join,
    // replace) or a restore, and the name of the file it reads (empty when none). Without it a
    // bulk change is kept as an import that adds, or as a replace when it removed everything.
    virtual void describeBulkChange(JournalStep::Kind /*kind*/, std::string /*source*/) {}
};

class BatchChangeService {
public:
    virtual ~BatchChangeService() = default;
    virtual StorageResult<std::vector<Record>> batchRecords(const BatchFetchPredicate& predicate) = 0;
    // Nothing (no answer at all) when the category, the subcategory or any entry is not found.
    virtual std::optional<StorageDone> applyBatchChange(const Identifier<Category>& category,
                                                        const std::optional<Identifier<Subcategory>>& subcategory,
                                                        const std::vector<Record>& records) = 0;
};

}  // namespace purso

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/BatchChangesState.h"
#include "model/Period.h"
#include "storage/RecordFetchPredicate.h"
#include "storage/StorageServices.h"

// The batch changes screen: which entries to take, how many there are, where they go, and the
// change itself.
namespace purso::BatchChangesScreen {

// The screen's questions, asked at every reload.
class DataSource {
public:
    virtual ~DataSource() = default;
    // The entries of a period type at this moment (only its interval is used here: a named period
    // against the current instant and time zone, a custom one as it is, all entries as none).
    virtual RecordFetchPredicate predicate(const PeriodType& periodType,
                                           const std::optional<std::vector<std::string>>& categoryNames) = 0;
    // The store's batch question: the entries of the predicate's category (none when that
    // category, or its subcategory, is no longer in the journal), narrowed by its other parts.
    virtual StorageResult<std::vector<Record>> batchRecords(const BatchFetchPredicate& predicate) = 0;
};

// The change itself, through the store in one save.
class ActionDelegate {
public:
    virtual ~ActionDelegate() = default;
    // Nothing (no answer at all) when the category, the subcategory or any entry is not found.
    virtual std::optional<StorageDone> applyBatchChange(const Identifier<Category>& category,
                                                        const std::optional<Identifier<Subcategory>>& subcategory,
                                                        const std::vector<Record>& records) = 0;
};

// What the screen's rows open; the flow answers through the screen's input handlers.
class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void showRecords(const BatchFetchPredicate& predicate) = 0;
    // `forChange`: the new category (and subcategory) rather than the entries'.
    virtual void chooseCategory(const std::optional<Category>& current, bool forChange) = 0;
    virtual void chooseSubcategory(const Category& category, const std::optional<Subcategory>& current,
                                   bool forChange) = 0;
    virtual void enterNote(const std::optional<std::string>& current) = 0;
    virtual void choosePeriod() = 0;
    // The screen left its stack (the user went back): the flow has ended.
    virtual void batchChangesScreenDidLeave() = 0;
};

}  // namespace purso::BatchChangesScreen

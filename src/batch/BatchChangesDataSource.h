#pragma once

#include <memory>

#include "batch/BatchChangesState.h"
#include "kit/GenericDataSource.h"
#include "model/PeriodStringFormatter.h"

namespace purso {

// The batch changes screen's rows, rebuilt from the state after every change of it:
// - always, untitled: the category, the subcategory, the note filter and the period taken;
// - only while the last reload matched entries: their count; the new category and subcategory;
//   and, once a new category is chosen, the apply row.
// Each row but the count shows its value (a name, the note, the period's text), or nothing when
// the value is absent.
class BatchChangesDataSource final : public GenericDataSource<BatchChangesItem> {
public:
    explicit BatchChangesDataSource(std::shared_ptr<const PeriodStringFormatter> periodFormatter);
    BatchChangesDataSource(const BatchChangesDataSource&) = delete;
    BatchChangesDataSource& operator=(const BatchChangesDataSource&) = delete;

    // Takes the state's rows and values.
    void rebuild(const BatchChangesState& state);

    Cell makeCell(const BatchChangesItem& item) const;

private:
    std::shared_ptr<const PeriodStringFormatter> periodFormatter_;
    BatchChangesState::Predicate predicate_;
    BatchChangesState::Change change_;
};

}  // namespace purso

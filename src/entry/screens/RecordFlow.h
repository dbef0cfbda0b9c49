#pragma once

#include <optional>

#include "common/CategoryPickingFlow.h"
#include "common/DatePickerScreen.h"
#include "common/NoteScreen.h"
#include "common/SubcategoryPickingFlow.h"
#include "entry/screens/RecordFlowDelegate.h"
#include "entry/screens/RecordScreen.h"

// The entry flow: the entry screen and the pickers it opens.
namespace purso::RecordFlow {

// A new entry (the new-entry tab, used again and again) or an edit of a stored one.
struct Purpose {
    std::optional<Record> editedRecord;

    static Purpose newRecord() { return {}; }
    static Purpose editRecord(Record record) { return {std::move(record)}; }
    bool isNewRecord() const { return !editedRecord; }
};

struct Input {
    Purpose purpose;
};

class DataSource : public virtual RecordScreen::DataSource,
                   public virtual CategoryPickingFlow::DataSource,
                   public virtual SubcategoryPickingFlow::DataSource,
                   public virtual NoteScreen::DataSource,
                   public virtual DatePickerScreen::DataSource {};

class ActionDelegate : public virtual CategoryPickingFlow::ActionDelegate,
                       public virtual SubcategoryPickingFlow::ActionDelegate {
public:
    // The store files the entry into its day and month.
    virtual StorageDone addRecord(const Record::Data& data) = 0;
    virtual StorageDone updateRecord(const Identifier<Record>& record, const Record::Data& data) = 0;
};

}  // namespace purso::RecordFlow

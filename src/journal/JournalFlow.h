#pragma once

#include "journal/DayScreen.h"
#include "journal/JournalScreen.h"
#include "journal/MonthScreen.h"
#include "model/Record.h"
#include "storage/StorageServices.h"

// What the journal flow and its screens need from the main controller.
namespace purso::JournalFlow {

class DataSource : public JournalScreen::DataSource, public MonthScreen::DataSource, public DayScreen::DataSource {};

class ActionDelegate {
public:
    virtual ~ActionDelegate() = default;
    virtual StorageDone deleteMonth(const Identifier<Month>& month) = 0;
    virtual StorageDone deleteDay(const Identifier<Day>& day) = 0;
    virtual StorageDone deleteRecord(const Identifier<Record>& record) = 0;
};

}  // namespace purso::JournalFlow

/*
 * Declares how the day screen asks for one day's entries, a read that may fail, and how it reports
 * the entry the user chose.
 */
#pragma once

#include <vector>

#include "model/Record.h"
#include "storage/StorageServices.h"

// The day screen's questions and events.
namespace purso::DayScreen {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual StorageResult<std::vector<Record>> dayRecords(const Identifier<Day>& day) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void didSelectRecord(const Record& record) = 0;
};

}  // namespace purso::DayScreen

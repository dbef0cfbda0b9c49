/*
 * Splits the journal screen's outside contacts into a source of reads that can fail, months or
 * records matching a text, and a listener for the row chosen in either list.
 */
#pragma once

#include <string_view>
#include <vector>

#include "model/Record.h"
#include "storage/StorageServices.h"

// The journal screen's questions and events.
namespace purso::JournalScreen {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual StorageResult<std::vector<Month>> months() = 0;
    virtual StorageResult<std::vector<Record>> searchRecords(std::string_view text) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void didSelectMonth(const Month& month) = 0;
    virtual void didSelectRecord(const Record& record) = 0;
};

}  // namespace purso::JournalScreen

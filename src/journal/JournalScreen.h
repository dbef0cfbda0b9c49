#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/Record.h"
#include "storage/StorageServices.h"

// The journal screen's questions and events.
namespace purso::JournalScreen {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual StorageResult<std::vector<Month>> months() = 0;
    using SearchCompletion = std::function<void(StorageResult<std::vector<Record>>)>;
    // Finds the entries matching a text away from the main thread; the completion runs later on
    // the main queue (or at once, inside the call, when the answer is at hand).
    virtual void searchRecords(std::string text, SearchCompletion completion) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void didSelectMonth(const Month& month) = 0;
    virtual void didSelectRecord(const Record& record) = 0;
};

}  // namespace purso::JournalScreen

#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "model/Record.h"

namespace purso {

// A non-owning view of entries that the statistics read: either the report records themselves
// or a selection of pointers into them, so selecting the entries of one category or month never
// copies entries. The viewed entries must outlive the call that reads them.
class RecordRange {
public:
    RecordRange() = default;
    RecordRange(std::span<const Record> records) : records_(records) {}
    RecordRange(const std::vector<Record>& records) : records_(records) {}
    RecordRange(std::span<const Record* const> pointers) : pointers_(pointers), byPointer_(true) {}
    RecordRange(const std::vector<const Record*>& pointers) : pointers_(pointers), byPointer_(true) {}

    std::size_t size() const { return byPointer_ ? pointers_.size() : records_.size(); }
    bool empty() const { return size() == 0; }

    // Calls f(const Record&) for every entry in order. The branch is taken once, not per entry.
    template <class F>
    void forEach(F&& f) const {
        if (byPointer_) {
            for (const Record* record : pointers_) f(*record);
        } else {
            for (const Record& record : records_) f(record);
        }
    }

private:
    std::span<const Record> records_;
    std::span<const Record* const> pointers_;
    bool byPointer_ = false;
};

}  // namespace purso

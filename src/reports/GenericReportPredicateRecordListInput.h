#pragma once

#include <cstddef>
#include <vector>

#include "model/Record.h"
#include "reports/RecordRange.h"

namespace purso {

// What an entry list opened from a report shows: a filter of the report records that keeps
// their order (newest first). The list keeps its own copies, since it outlives the records the
// report was computed from.
class GenericReportPredicateRecordListInput {
public:
    virtual ~GenericReportPredicateRecordListInput() = default;
    virtual std::vector<Record> filterRecords(RecordRange records) const = 0;
};

// Copies the entries that `keep` accepts, in order. Counting first sizes the copy once, so a
// list of a million entries is not copied again each time the vector grows.
template <class Keep>
std::vector<Record> copyRecords(RecordRange records, Keep keep) {
    std::size_t count = 0;
    records.forEach([&](const Record& record) { count += keep(record) ? 1 : 0; });
    std::vector<Record> kept;
    kept.reserve(count);
    records.forEach([&](const Record& record) {
        if (keep(record)) kept.push_back(record);
    });
    return kept;
}

}  // namespace purso

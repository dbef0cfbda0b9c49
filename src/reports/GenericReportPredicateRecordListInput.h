#pragma once

#include <cstddef>
#include <vector>

#include "model/Record.h"
#include "reports/RecordRange.h"

namespace purso {

// What an entry list opened from a report shows: a filter of the report records that keeps
// their order (newest first). It answers the positions of the kept entries in the records it
// was given, so the list shares the report records instead of copying half a million entries.
class GenericReportPredicateRecordListInput {
public:
    virtual ~GenericReportPredicateRecordListInput() = default;
    virtual std::vector<std::size_t> filterRecords(RecordRange records) const = 0;
};

// The positions of the entries that `keep` accepts, in order.
template <class Keep>
std::vector<std::size_t> positionsOfRecords(RecordRange records, Keep keep) {
    std::vector<std::size_t> kept;
    std::size_t position = 0;
    records.forEach([&](const Record& record) {
        if (keep(record)) kept.push_back(position);
        ++position;
    });
    return kept;
}

}  // namespace purso

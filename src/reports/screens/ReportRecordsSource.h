#pragma once

#include <functional>

#include "storage/RecordFetchPredicate.h"

namespace purso {

// Where every report screen gets its entries: the entries of the saved report period and
// category filter, newest first, with the predicate that selected them. The answer comes on the
// main thread, at once when it is cached.
class ReportRecordsSource {
public:
    using RecordsCompletion = std::function<void(RecordArray records, RecordFetchPredicate predicate)>;

    virtual ~ReportRecordsSource() = default;
    virtual void fetchReportRecords(RecordsCompletion completion) = 0;
};

}  // namespace purso

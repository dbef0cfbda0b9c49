#pragma once

#include "model/Summary.h"
#include "reports/RecordRange.h"

namespace purso {

class SummaryService {
public:
    virtual ~SummaryService() = default;
    // Income, expenses and total of the entries; all 0 for none.
    virtual Summary makeSummary(RecordRange records) const = 0;
};

}  // namespace purso

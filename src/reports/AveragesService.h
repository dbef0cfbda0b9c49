#pragma once

#include "reports/Averages.h"
#include "reports/RecordRange.h"

namespace purso {

class AveragesService {
public:
    virtual ~AveragesService() = default;
    // The entries' summary spread over `dayCount` calendar days (at least 1).
    virtual Averages makeAverages(RecordRange records, int dayCount) const = 0;
};

}  // namespace purso

#pragma once

#include "reports/Averages.h"
#include "reports/RecordRange.h"
#include "reports/screens/ReportRecordsSource.h"

// The averages screen's questions; it reports no events (its rows are not chosen).
namespace purso::AveragesScreen {

class DataSource : public virtual ReportRecordsSource {
public:
    // The entries' summary spread over `dayCount` calendar days (at least 1).
    virtual Averages makeAverages(RecordRange records, int dayCount) = 0;
};

}  // namespace purso::AveragesScreen

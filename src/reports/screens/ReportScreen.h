#pragma once

#include <optional>

#include "model/Period.h"
#include "model/StoredPinCode.h"
#include "model/Summary.h"
#include "reports/RecordRange.h"
#include "reports/screens/ReportRecordsSource.h"
#include "reports/screens/ReportType.h"

// The report tab's root screen: its questions and events.
namespace purso::ReportScreen {

class DataSource : public virtual ReportRecordsSource {
public:
    // The saved period of the report, as the settings read now.
    virtual PeriodType storedPeriodType() = 0;
    virtual Summary makeSummary(RecordRange records) = 0;
    // What is kept of the PIN to enter while the application is locked; nothing while it is not.
    virtual std::optional<StoredPinCode> pinCodeToUnlock() = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void periodRowChosen() = 0;
    virtual void categoriesRowChosen() = 0;
    virtual void summaryItemChosen(SummaryItem summaryItem) = 0;
    virtual void reportTypeChosen(ReportType reportType) = 0;
    // The root screen came on screen while the application is not locked.
    virtual void reportScreenAppeared() = 0;
};

}  // namespace purso::ReportScreen

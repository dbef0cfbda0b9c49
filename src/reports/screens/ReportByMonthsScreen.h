#pragma once

#include "model/Day.h"
#include "reports/GenericReportByPeriods.h"
#include "reports/RecordRange.h"
#include "reports/screens/ReportRecordsSource.h"

// The report by months: its questions and events.
namespace purso::ReportByMonthsScreen {

class DataSource : public virtual ReportRecordsSource {
public:
    virtual GenericReportByPeriods<Month> makeReportByMonths(RecordRange records) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void monthChosen(const Month& month) = 0;
};

}  // namespace purso::ReportByMonthsScreen

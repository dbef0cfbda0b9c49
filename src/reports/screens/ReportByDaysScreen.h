#pragma once

#include "model/Day.h"
#include "reports/GenericReportByPeriods.h"
#include "reports/RecordRange.h"
#include "reports/screens/ReportRecordsSource.h"

// The report by days of one month: what it shows, its questions and events.
namespace purso::ReportByDaysScreen {

struct Input {
    Month month;
    friend bool operator==(const Input&, const Input&) = default;
};

class DataSource : public virtual ReportRecordsSource {
public:
    virtual GenericReportByPeriods<Day> makeReportByDays(RecordRange records) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void dayChosen(const Day& day) = 0;
};

}  // namespace purso::ReportByDaysScreen

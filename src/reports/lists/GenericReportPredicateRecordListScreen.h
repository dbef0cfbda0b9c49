#pragma once

#include "model/Record.h"
#include "reports/screens/ReportRecordsSource.h"

// An entry list opened from a report figure: its questions and events.
namespace purso::GenericReportPredicateRecordListScreen {

// The report records; the list narrows them with its input.
class DataSource : public virtual ReportRecordsSource {};

class Delegate {
public:
    virtual ~Delegate() = default;
    // The user tapped an entry: the flow opens it for editing.
    virtual void recordChosen(const Record& record) = 0;
};

}  // namespace purso::GenericReportPredicateRecordListScreen

#pragma once

#include "common/DatePickerScreen.h"
#include "kit/Coordinator.h"
#include "model/Period.h"
#include "settings/SettingsStorage.h"

// Choosing the period a report, an export or the batch changes cover: the list of named periods
// and the custom interval with its two date screens. Every choice is stored under the purpose's
// keys at once.
namespace purso::PeriodPredicateFlow {

struct Input {
    Purpose purpose = Purpose::report;
};

// storedPeriodType and storePeriodType for the purpose; recordDateInputType and
// periodDateInputType for the date screen.
class DataSource : public virtual ReportPeriodPredicateGetter,
                   public virtual ReportPeriodPredicateSetter,
                   public virtual DatePickerScreen::DataSource {};

class Delegate {
public:
    virtual ~Delegate() = default;
    // A period type was chosen and stored. The parent goes back to its own screen, reads the new
    // period from there and drops the flow.
    virtual void didChoosePeriodType(const PeriodType& value, Purpose purpose, Coordinator& flow) = 0;
    // The period list left the stack without a choice (the user went back); the parent drops the
    // flow.
    virtual void periodPredicateFlowFinished(Coordinator& flow) = 0;
};

}  // namespace purso::PeriodPredicateFlow

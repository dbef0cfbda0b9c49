#pragma once

#include "model/Period.h"

// The list of periods to choose from for one purpose (the flow that opens it knows which).
namespace purso::PeriodPredicateScreen {

// The period type remembered for the purpose, read and changed; shared with the custom interval
// screen.
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual PeriodType storedPeriodType() const = 0;
    virtual void storePeriodType(const PeriodType& value) = 0;
};

class Delegate {
public:
    virtual ~Delegate() = default;
    // A named period or all records was tapped; it is already stored.
    virtual void didSelectPeriodType(const PeriodType& value) = 0;
    // The custom row was tapped: the custom interval screen comes next.
    virtual void didSelectCustomPeriod() = 0;
    // The list left the navigation stack (the user went back, or the stack was cut back to an
    // earlier screen).
    virtual void periodListDidLeave() = 0;
};

}  // namespace purso::PeriodPredicateScreen

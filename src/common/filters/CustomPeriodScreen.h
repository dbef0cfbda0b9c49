#pragma once

#include <optional>

#include "common/filters/PeriodPredicateScreen.h"
#include "model/Interval.h"

// A fixed interval from a start day to an end day.
namespace purso::CustomPeriodScreen {

// The screen's two rows, one per section.
enum class Item { start, end };

// The stored period type opens the screen on its interval; done stores the new one.
using DataSource = PeriodPredicateScreen::DataSource;

class Delegate {
public:
    virtual ~Delegate() = default;
    // A row was tapped: its date is to be picked, starting from `date` (none: today). The answer
    // comes back through CustomPeriodViewController::setDate.
    virtual void showDatePicker(Item item, std::optional<TimeStamp> date) = 0;
    // Done with both dates: the interval from the start of the earlier day to the end of the
    // later one, already stored.
    virtual void didChooseCustomPeriod(const Interval& interval) = 0;
};

}  // namespace purso::CustomPeriodScreen

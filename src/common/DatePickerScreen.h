#pragma once

#include "model/Interval.h"
#include "model/Period.h"
#include "settings/SettingsStorage.h"

// The date input screen: an entry's date or either end of a custom period.
namespace purso::DatePickerScreen {

// recordDateInputType, periodDateInputType
class DataSource : public virtual DateInputTypeGetter, public virtual PeriodInputSettingGetter {};

class Delegate {
public:
    virtual ~Delegate() = default;
    // The chosen day at the time of day the screen was opened with. The screen stays; the
    // delegate closes it.
    virtual void didPickDate(TimeStamp date, DateType type) = 0;
};

}  // namespace purso::DatePickerScreen

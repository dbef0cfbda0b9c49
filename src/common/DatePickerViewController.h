#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "common/DatePickerScreen.h"
#include "kit/ViewController.h"
#include "model/DateService.h"
#include "model/Day.h"

namespace purso {

// Picks a calendar day for an entry's date or an end of a custom period, on date wheels or a
// month calendar as the settings say. The time of day is never changed: the answer is the
// picked day at the time of the date the screen opened with. For an entry's date, Today and
// Yesterday shortcuts sit above the picker. The front end shows pickedDay() and reports the
// user's choices with pickDay and selectShortcut; the done button answers.
class DatePickerViewController final : public ViewController {
public:
    enum class Shortcut { none, today, yesterday };

    struct Input {
        DateType type = DateType::recordDate;
        DateInputType inputType = DateInputType::standardPicker;
        TimeStamp selectedDate = 0;  // the date the screen opens with
    };

    // The shortcuts' titles, in the current language (the periods' own words).
    static std::string todayTitle();
    static std::string yesterdayTitle();

    // A missing date opens on the current date. The input style comes from `dataSource` (wheels
    // without one).
    DatePickerViewController(DateType type, std::optional<TimeStamp> date,
                             DatePickerScreen::DataSource* dataSource,
                             std::shared_ptr<const DateService> dateService);

    ScreenKind kind() const override { return ScreenKind::datePicker; }

    DatePickerScreen::Delegate* delegate = nullptr;  // not owned

    const Input& input() const { return input_; }
    bool showsShortcuts() const { return input_.type == DateType::recordDate; }

    // The day the picker shows (the wall-clock day of its time stamp).
    TimeStamp pickedDate() const { return pickedDate_; }
    Day::Data pickedDay() const;
    // Follows the picked day: Today for the current day, Yesterday for the day before, otherwise
    // none. Always none where the shortcuts are not shown.
    Shortcut selectedShortcut() const;

    // The wheels or the calendar moved to a day; a day that does not exist is ignored.
    void pickDay(int year, int month, int day);
    // Ignored where the shortcuts are not shown.
    void selectShortcut(Shortcut shortcut);
    // The done button.
    void done();

private:
    Input input_;
    std::shared_ptr<const DateService> dateService_;
    TimeStamp pickedDate_ = 0;
};

}  // namespace purso

/*
 * Keeps two time stamps apart: the date the screen opened with, which stays fixed and supplies the
 * time of day, and the picked one, which follows the wheels, the calendar and the shortcuts. Each
 * change of the picked one notifies the front end, and done() joins its day with the opening time
 * for the delegate.
 */
#include "common/DatePickerViewController.h"

#include "model/DateFunctions.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {

DateInputType inputTypeFor(DateType type, DatePickerScreen::DataSource* dataSource) {
    if (!dataSource) return DateInputType::standardPicker;
    return type == DateType::recordDate ? dataSource->recordDateInputType()
                                        : dataSource->periodDateInputType();
}

std::string titleFor(DateType type) {
    switch (type) {
        case DateType::recordDate: return localizedText("RecordFlow", "date");
        case DateType::customPeriodStart: return localizedText("Periods", "customPeriodStart");
        case DateType::customPeriodEnd: return localizedText("Periods", "customPeriodEnd");
    }
    return {};
}

}  // namespace

std::string DatePickerViewController::todayTitle() { return localizedText("Periods", "today"); }
std::string DatePickerViewController::yesterdayTitle() { return localizedText("Periods", "yesterday"); }

DatePickerViewController::DatePickerViewController(DateType type, std::optional<TimeStamp> date,
                                                   DatePickerScreen::DataSource* dataSource,
                                                   std::shared_ptr<const DateService> dateService)
    : dateService_(std::move(dateService)) {
    input_.type = type;
    input_.inputType = inputTypeFor(type, dataSource);
    // The parameter was moved from in the initializer list, so the member is used here; it must
    // not be null when no date is given.
    input_.selectedDate = date ? *date : dateService_->currentDate();
    pickedDate_ = input_.selectedDate;
    setTitle(titleFor(type));
    setRightBarButtonItem(BarButtonItem{BarButtonItem::SystemItem::done, {}, [this] { done(); }});
}

Day::Data DatePickerViewController::pickedDay() const {
    return dayComponents(pickedDate_);
}

DatePickerViewController::Shortcut DatePickerViewController::selectedShortcut() const {
    if (!showsShortcuts()) return Shortcut::none;
    // The clock is read at each call, so a day picked as Today becomes Yesterday once midnight
    // passes with the screen open.
    const TimeStamp now = dateService_->currentDate();
    const auto picked = pickedDay();
    if (picked == dayComponents(now)) return Shortcut::today;
    if (picked == dayComponents(now - kSecondsPerDay)) return Shortcut::yesterday;
    return Shortcut::none;
}

void DatePickerViewController::pickDay(int year, int month, int day) {
    const auto start = makeTimeStamp(year, month, day);
    if (!start) return;
    pickedDate_ = dateService_->combinedDate(*start, pickedDate_);
    notify(ScreenChange::Kind::content);
}

void DatePickerViewController::selectShortcut(Shortcut shortcut) {
    if (!showsShortcuts() || shortcut == Shortcut::none) return;
    const TimeStamp now = dateService_->currentDate();
    pickedDate_ = shortcut == Shortcut::today ? now : now - kSecondsPerDay;
    notify(ScreenChange::Kind::content);
}

void DatePickerViewController::done() {
    if (!delegate) return;
    auto keepAlive = shared_from_this();
    // A shortcut leaves the current time of day in pickedDate_, so the opening time is put back
    // here: opened with 5 March 09:30 and Today tapped on 7 March at 18:00, the answer is 7 March
    // 09:30.
    delegate->didPickDate(dateService_->combinedDate(pickedDate_, input_.selectedDate), input_.type);
}

}  // namespace purso

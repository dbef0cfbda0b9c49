#include "ui/DatePickerScreenObject.h"

namespace purso::ui {

namespace {

using Shortcut = DatePickerViewController::Shortcut;

QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace

DatePickerScreenObject::DatePickerScreenObject(std::shared_ptr<DatePickerViewController> screen,
                                               ScreenRegistry& registry)
    : ScreenObject(screen, registry),
      calendar_(screen->input().inputType == DateInputType::calendar),
      showsShortcuts_(screen->showsShortcuts()) {}

QString DatePickerScreenObject::todayTitle() const { return text(DatePickerViewController::todayTitle()); }
QString DatePickerScreenObject::yesterdayTitle() const { return text(DatePickerViewController::yesterdayTitle()); }

void DatePickerScreenObject::pickDay(int year, int month, int day) {
    postTo<DatePickerViewController>([year, month, day](DatePickerViewController& screen) {
        screen.pickDay(year, month, day);
    });
}

void DatePickerScreenObject::selectShortcut(int shortcut) {
    const Shortcut chosen = shortcut == 1 ? Shortcut::today : shortcut == 2 ? Shortcut::yesterday : Shortcut::none;
    postTo<DatePickerViewController>([chosen](DatePickerViewController& screen) { screen.selectShortcut(chosen); });
}

void DatePickerScreenObject::refresh() {
    ScreenObject::refresh();
    auto* screen = dynamic_cast<DatePickerViewController*>(controller());
    if (!screen) return;
    const auto day = screen->pickedDay();
    int shortcut = 0;
    switch (screen->selectedShortcut()) {
        case Shortcut::none: break;
        case Shortcut::today: shortcut = 1; break;
        case Shortcut::yesterday: shortcut = 2; break;
    }
    if (day.year == year_ && day.month == month_ && day.day == day_ && shortcut == selectedShortcut_) return;
    year_ = day.year;
    month_ = day.month;
    day_ = day.day;
    selectedShortcut_ = shortcut;
    emit pickedChanged();
}

}  // namespace purso::ui

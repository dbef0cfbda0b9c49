#pragma once

#include <QtQml/qqmlregistration.h>

#include "common/DatePickerViewController.h"
#include "ui/ScreenObject.h"

namespace purso::ui {

// The date screen: the picked day, whether it shows wheels or a month calendar, and the Today
// and Yesterday shortcuts with the one that follows the picked day (0 none, 1 today, 2 yesterday).
class DatePickerScreenObject final : public purso::ui::ScreenObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen objects come from the screen registry")
    Q_PROPERTY(int year READ year NOTIFY pickedChanged)
    Q_PROPERTY(int month READ month NOTIFY pickedChanged)
    Q_PROPERTY(int day READ day NOTIFY pickedChanged)
    Q_PROPERTY(int selectedShortcut READ selectedShortcut NOTIFY pickedChanged)
    Q_PROPERTY(bool calendar READ calendar CONSTANT)
    Q_PROPERTY(bool showsShortcuts READ showsShortcuts CONSTANT)
    Q_PROPERTY(QString todayTitle READ todayTitle CONSTANT)
    Q_PROPERTY(QString yesterdayTitle READ yesterdayTitle CONSTANT)

public:
    DatePickerScreenObject(std::shared_ptr<DatePickerViewController> screen, ScreenRegistry& registry);

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    int selectedShortcut() const { return selectedShortcut_; }
    bool calendar() const { return calendar_; }
    bool showsShortcuts() const { return showsShortcuts_; }
    QString todayTitle() const;
    QString yesterdayTitle() const;

    // Month from 1; a day that does not exist is ignored.
    Q_INVOKABLE void pickDay(int year, int month, int day);
    Q_INVOKABLE void selectShortcut(int shortcut);

    void refresh() override;

signals:
    void pickedChanged();

private:
    int year_ = 0;
    int month_ = 0;
    int day_ = 0;
    int selectedShortcut_ = 0;
    bool calendar_ = false;
    bool showsShortcuts_ = false;
};

}  // namespace purso::ui

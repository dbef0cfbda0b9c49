#pragma once

#include <memory>
#include <optional>
#include <string>

#include "entry/AmountStringFormatter.h"
#include "kit/GenericDataSource.h"
#include "settings/screens/SettingsScreen.h"

namespace purso {

// The settings as the screen last read them.
struct SettingsValues {
    bool isQuickInputEnabled = true;
    DateInputType recordDateInputType = DateInputType::standardPicker;
    DateInputType periodDateInputType = DateInputType::standardPicker;
    int noteFontSize = 1;  // 0 small, 1 medium, 2 big
    bool isCurrencyAmountFormat = false;
    bool isShakeToClearEnabled = false;

    // Every setting, or the one an item shows, as the data source answers now.
    static SettingsValues read(const SettingsScreen::DataSource& source);
    void read(SettingsScreen::Item item, const SettingsScreen::DataSource& source);

    friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

// The rows of the settings screen, in sections without titles: quick input; entry dates and
// period dates; note size; amount format; shake to clear. Each row is a bold title with its
// value in blue: "Settings"/"yes" or "no" for the switches, "calendar" or "datePicker" for the
// date inputs, "small", "medium" or "big" for the note size, and for the amount format a sample,
// 12345 written in the chosen format and the current locale.
class SettingsDataSource final : public GenericDataSource<SettingsScreen::Item> {
public:
    // The sample of the amount format row.
    static constexpr double kSampleAmount = 12345;

    SettingsDataSource(SettingsValues values, std::shared_ptr<const AmountStringFormatter> formatter);

    SettingsValues values;
    const std::shared_ptr<const AmountStringFormatter> formatter;

    std::string titleText(SettingsScreen::Item item) const;
    std::string valueText(SettingsScreen::Item item) const;
};

}  // namespace purso

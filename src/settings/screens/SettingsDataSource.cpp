#include "settings/screens/SettingsDataSource.h"

#include <unicode/locid.h>

#include "model/Palette.h"
#include "text/LocalizedText.h"

namespace purso {

using Item = SettingsScreen::Item;

SettingsValues SettingsValues::read(const SettingsScreen::DataSource& source) {
    SettingsValues values;
    for (const auto item : {Item::quickInput, Item::dateInput, Item::periodInput, Item::noteFontSize,
                            Item::amountFormat, Item::shakeToClear})
        values.read(item, source);
    return values;
}

void SettingsValues::read(Item item, const SettingsScreen::DataSource& source) {
    switch (item) {
        case Item::quickInput: isQuickInputEnabled = source.isQuickInputEnabled(); return;
        case Item::dateInput: recordDateInputType = source.recordDateInputType(); return;
        case Item::periodInput: periodDateInputType = source.periodDateInputType(); return;
        case Item::noteFontSize: noteFontSize = source.noteFontSize(); return;
        case Item::amountFormat: isCurrencyAmountFormat = source.isCurrencyAmountFormat(); return;
        case Item::shakeToClear: isShakeToClearEnabled = source.isShakeToClearEnabled(); return;
    }
}

namespace {

const char* switchKey(bool on) { return on ? "yes" : "no"; }

const char* dateInputKey(DateInputType type) {
    return type == DateInputType::calendar ? "calendar" : "datePicker";
}

const char* noteFontSizeKey(int size) {
    switch (size) {
        case 0: return "small";
        case 2: return "big";
        default: return "medium";
    }
}

const char* titleKey(Item item) {
    switch (item) {
        case Item::quickInput: return "quickInput";
        case Item::dateInput: return "dateInput";
        case Item::periodInput: return "periodInput";
        case Item::noteFontSize: return "noteFontSize";
        case Item::amountFormat: return "amountFormat";
        case Item::shakeToClear: return "shakeToClear";
    }
    return "";
}

}  // namespace

SettingsDataSource::SettingsDataSource(SettingsValues values, std::shared_ptr<const AmountStringFormatter> formatter)
    : values(values), formatter(std::move(formatter)) {
    sections = {
        {std::nullopt, {Item::quickInput}},
        {std::nullopt, {Item::dateInput, Item::periodInput}},
        {std::nullopt, {Item::noteFontSize}},
        {std::nullopt, {Item::amountFormat}},
        {std::nullopt, {Item::shakeToClear}},
    };
    cellConfigurator = [this](const Item& item) {
        Cell cell;
        cell.title = titleText(item);
        cell.titleFont.bold = true;
        cell.valueText = valueText(item);
        cell.valueColor = palette::systemBlue;
        return cell;
    };
}

std::string SettingsDataSource::titleText(Item item) const {
    return localizedText("Settings", titleKey(item));
}

std::string SettingsDataSource::valueText(Item item) const {
    switch (item) {
        case Item::quickInput: return localizedText("Settings", switchKey(values.isQuickInputEnabled));
        case Item::dateInput: return localizedText("Settings", dateInputKey(values.recordDateInputType));
        case Item::periodInput: return localizedText("Settings", dateInputKey(values.periodDateInputType));
        case Item::noteFontSize: return localizedText("Settings", noteFontSizeKey(values.noteFontSize));
        case Item::amountFormat:
            return formatter ? formatter->amountText(kSampleAmount, values.isCurrencyAmountFormat,
                                                     icu::Locale::getDefault())
                             : std::string();
        case Item::shakeToClear: return localizedText("Settings", switchKey(values.isShakeToClearEnabled));
    }
    return {};
}

}  // namespace purso

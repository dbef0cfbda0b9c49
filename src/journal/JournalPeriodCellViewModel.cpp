/*
 * Turns a month or a day with its entry count into the two texts of a list row, and those texts
 * into a cell. Dates are formatted in ICU's default locale at the time of the call, so a view
 * model made earlier keeps its old wording after a change of locale.
 */
#include "journal/JournalPeriodCellViewModel.h"

#include <cstdint>

#include <unicode/locid.h>

#include "text/LocalizedText.h"

namespace purso {

namespace {

std::string countText(int recordCount) {
    return localizedFormat("Plurals", "records", {std::int64_t{recordCount}});
}

}  // namespace

JournalPeriodCellViewModel JournalPeriodCellViewModel::make(const Month& month, const PeriodStringFormatter& formatter) {
    return {formatter.monthText(month.data.year, month.data.month, icu::Locale::getDefault()),
            countText(month.recordCount)};
}

JournalPeriodCellViewModel JournalPeriodCellViewModel::make(const Day& day, const PeriodStringFormatter& formatter) {
    return {formatter.dayText(day.data.year, day.data.month, day.data.day, DayStringFormat::full,
                              icu::Locale::getDefault()),
            countText(day.recordCount)};
}

Cell JournalPeriodCellViewModel::cell() const {
    Cell cell;
    cell.title = period;
    cell.titleFont = {16, true};
    cell.subtitle = recordCount;
    cell.subtitleFont = {12, false};
    cell.subtitleColor = palette::tertiaryLabel;
    cell.accessory = CellAccessory::disclosureIndicator;
    // Allows the swipe; the asking and deleting happen in the list's commitDelete.
    cell.deletable = true;
    return cell;
}

}  // namespace purso

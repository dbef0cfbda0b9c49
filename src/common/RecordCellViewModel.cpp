/*
 * Turns an entry into the texts and sign of its row, then into a table cell.
 */
#include "common/RecordCellViewModel.h"

#include "model/Palette.h"
#include "text/LocalizedText.h"

namespace purso {

RecordCellViewModel RecordCellViewModel::make(const Record& record, const ActualFormatAmountStringFormatter& formatter) {
    // The category must be set, as it is dereferenced unchecked; only the subcategory is optional.
    std::string category = record.data.category->data.name;
    if (record.data.subcategory) category += ": " + record.data.subcategory->data.name;
    return {std::move(category), record.data.note, formatter.amountText(record.data.amount), record.data.amount > 0};
}

Cell RecordCellViewModel::cell() const {
    Cell cell;
    cell.title = category;
    cell.subtitle = note;
    cell.valueText = amount;
    cell.actionTitle = localizedText("Common", "edit");
    cell.valueColor = isPositive ? palette::amountGreen : palette::amountRed;
    // This tests presence, not content: an empty but present note still gives 50.
    cell.height = note ? 50 : 44;
    return cell;
}

}  // namespace purso

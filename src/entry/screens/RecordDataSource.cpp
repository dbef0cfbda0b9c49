#include "entry/screens/RecordDataSource.h"

#include <unicode/locid.h>

#include "text/LocalizedText.h"

namespace purso {

RecordDataSource::RecordDataSource(
    std::shared_ptr<const PeriodStringFormatter> periodStringFormatter,
    std::shared_ptr<const ActualFormatAmountStringFormatter> actualAmountFormatter,
    std::shared_ptr<RecordState> state)
    : periodStringFormatter(std::move(periodStringFormatter)),
      actualAmountFormatter(std::move(actualAmountFormatter)),
      state(std::move(state)) {
    using A = RecordAttributeItem;
    sections = {
        {std::nullopt, {RecordItem::amount()}},
        {std::nullopt,
         {RecordItem::attributeRow(A::category), RecordItem::attributeRow(A::subcategory),
          RecordItem::attributeRow(A::note), RecordItem::attributeRow(A::date)}},
        {std::nullopt, {RecordItem::save()}},
    };
    cellConfigurator = [this](const RecordItem& item) { return makeCell(item); };
}

AmountCellViewModel RecordDataSource::amountCellViewModel() const {
    return AmountCellViewModel::make(state->amountState, state->isKeyboardOnScreen, *actualAmountFormatter);
}

Cell RecordDataSource::makeCell(const RecordItem& item) const {
    Cell cell;
    const auto& attributes = state->attributesState;
    switch (item.kind) {
        case RecordItem::Kind::amount: {
            auto amount = amountCellViewModel();
            cell.title = std::move(amount.text);
            cell.titleFont = {34, false};
            cell.titleColor = amount.textColor;
            cell.subtitle = std::move(amount.expressionText);
            cell.height = 88;
            return cell;
        }
        case RecordItem::Kind::save:
            cell.title = localizedText("RecordFlow", "save");
            cell.titleColor = state->isComplete() ? palette::systemBlue : palette::tertiaryLabel;
            return cell;
        case RecordItem::Kind::attribute: break;
    }
    cell.accessory = CellAccessory::disclosureIndicator;
    switch (item.attribute) {
        case RecordAttributeItem::category:
            cell.title = localizedText("RecordFlow", "category");
            if (attributes.category) cell.valueText = attributes.category->data.name;
            break;
        case RecordAttributeItem::subcategory:
            cell.title = localizedText("RecordFlow", "subcategory");
            if (attributes.subcategory) cell.valueText = attributes.subcategory->data.name;
            break;
        case RecordAttributeItem::note:
            cell.title = localizedText("RecordFlow", "note");
            cell.valueText = attributes.note;
            break;
        case RecordAttributeItem::date:
            cell.title = localizedText("RecordFlow", "date");
            if (attributes.date)
                cell.valueText = periodStringFormatter->dayText(*attributes.date, DayStringFormat::full,
                                                                icu::Locale::getDefault());
            break;
    }
    return cell;
}

}  // namespace purso

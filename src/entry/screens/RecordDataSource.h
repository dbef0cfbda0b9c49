#pragma once

#include <memory>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "entry/AmountCellViewModel.h"
#include "entry/RecordState.h"
#include "kit/GenericDataSource.h"
#include "model/PeriodStringFormatter.h"

namespace purso {

enum class RecordAttributeItem { category, subcategory, note, date };

// A row of the entry screen.
struct RecordItem {
    enum class Kind { amount, attribute, save };

    Kind kind = Kind::amount;
    RecordAttributeItem attribute = RecordAttributeItem::category;  // for `attribute` rows

    static RecordItem amount() { return {Kind::amount, {}}; }
    static RecordItem attributeRow(RecordAttributeItem item) { return {Kind::attribute, item}; }
    static RecordItem save() { return {Kind::save, {}}; }

    friend bool operator==(const RecordItem&, const RecordItem&) = default;
};

// The entry screen's table, always three sections: the amount; category, subcategory, note and
// date; save. Rows are drawn from the shared state at the moment the front end asks.
class RecordDataSource final : public GenericDataSource<RecordItem> {
public:
    RecordDataSource(std::shared_ptr<const PeriodStringFormatter> periodStringFormatter,
                     std::shared_ptr<const ActualFormatAmountStringFormatter> actualAmountFormatter,
                     std::shared_ptr<RecordState> state);
    RecordDataSource(const RecordDataSource&) = delete;
    RecordDataSource& operator=(const RecordDataSource&) = delete;

    std::shared_ptr<const PeriodStringFormatter> periodStringFormatter;
    std::shared_ptr<const ActualFormatAmountStringFormatter> actualAmountFormatter;
    std::shared_ptr<RecordState> state;

    // Where the category row is, for the hint of an incomplete save.
    static constexpr IndexPath categoryRow{1, 0};

    AmountCellViewModel amountCellViewModel() const;

private:
    Cell makeCell(const RecordItem& item) const;
};

}  // namespace purso

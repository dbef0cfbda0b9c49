#include "entry/RecordState.h"

namespace purso {

void RecordAttributesState::setCategory(Category value) {
    if (!category || *category != value) subcategory.reset();
    category = std::move(value);
}

RecordState RecordState::newRecord() {
    return RecordState{};
}

RecordState RecordState::editing(const Record& record) {
    RecordState state;
    if (auto amount = AmountState::fromAmount(record.data.amount)) state.amountState = std::move(*amount);
    state.attributesState = {record.data.category, record.data.subcategory, record.data.note,
                             record.data.date};
    return state;
}

bool RecordState::isComplete() const {
    return amountState.amount() != 0 && attributesState.category && attributesState.date;
}

std::optional<Record::Data> RecordState::recordData() const {
    if (!isComplete()) return std::nullopt;
    const auto& a = attributesState;
    return Record::Data{amountState.amount(), *a.category, a.subcategory, a.note, *a.date};
}

QuickInputState::Step QuickInputState::next(
    const RecordState& state, const std::function<std::optional<int>(const Category&)>& subcategoriesCount) {
    const bool isZero = state.amountState.amount() == 0;
    const auto& category = state.attributesState.category;
    if (isZero && !isAmountSet) {
        isAmountSet = true;
        return Step::showKeypad;
    }
    if (!category) {
        if (isZero || isCategorySet) return Step::none;
        isCategorySet = true;
        return Step::pickCategory;
    }
    if (isZero || state.attributesState.subcategory || isSubcategorySet) return Step::none;
    const auto count = subcategoriesCount ? subcategoriesCount(*category) : std::nullopt;
    if (!count || *count <= 0) return Step::none;
    isSubcategorySet = true;
    return Step::pickSubcategory;
}

}  // namespace purso

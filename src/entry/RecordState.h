#pragma once

#include <functional>
#include <optional>
#include <string>

#include "entry/AmountState.h"
#include "model/Record.h"

namespace purso {

// The entry's attributes other than its amount, as chosen so far.
struct RecordAttributesState {
    std::optional<Category> category;
    std::optional<Subcategory> subcategory;
    std::optional<std::string> note;  // absent and empty are different, as in the store
    std::optional<TimeStamp> date;

    // A subcategory belongs to its category: it survives only when the same category (identifier
    // and name) is chosen again.
    void setCategory(Category value);
};

// What the entry screen is typing: shared by the screen and its table.
struct RecordState {
    AmountState amountState{AmountState::Sign::negative};
    bool isKeyboardOnScreen = false;
    RecordAttributesState attributesState;

    // An empty expense with no attributes; the date comes when the screen is shown.
    static RecordState newRecord();
    // The entry's own values. An amount the keypad cannot hold (never a stored one) starts empty.
    static RecordState editing(const Record& record);

    // What the save row promises: a non-zero amount, a category and a date.
    bool isComplete() const;
    // The entry to store; nothing until it is complete.
    std::optional<Record::Data> recordData() const;
};

// Which steps of the quick-input sequence were offered for the current entry; each at most once.
struct QuickInputState {
    enum class Step { none, showKeypad, pickCategory, pickSubcategory };

    bool isAmountSet = false;
    bool isCategorySet = false;
    bool isSubcategorySet = false;

    // The next step for `state`, marked as offered. `subcategoriesCount` answers nothing for a
    // category the store no longer knows, which ends the sequence quietly.
    Step next(const RecordState& state,
              const std::function<std::optional<int>(const Category&)>& subcategoriesCount);

    friend bool operator==(const QuickInputState&, const QuickInputState&) = default;
};

}  // namespace purso

#pragma once

#include <optional>
#include <string>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "entry/AmountState.h"
#include "model/Palette.h"

namespace purso {

// The amount row of the entry screen.
struct AmountCellViewModel {
    // The formatted amount ("+" in front for income), or the "tap to enter" placeholder.
    std::string text;
    DynamicColor textColor;
    bool isPlaceholder = false;
    // The calculation on a second line; without it that line is hidden and the amount centred.
    std::optional<std::string> expressionText;

    // The amount shows while a calculation is typed, while it is not 0, or while the keypad is
    // on screen; otherwise the placeholder shows.
    static AmountCellViewModel make(const AmountState& state, bool isKeyboardOnScreen,
                                    const ActualFormatAmountStringFormatter& formatter);

    friend bool operator==(const AmountCellViewModel&, const AmountCellViewModel&) = default;
};

}  // namespace purso

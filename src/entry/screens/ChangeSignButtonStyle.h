#pragma once

#include <string_view>

#include "entry/AmountState.h"
#include "model/Palette.h"

namespace purso {

// How the keypad's sign key shows the current sign: a red minus for an expense, a green plus
// for income, each drawn as an outer and an inner image in the same tint.
struct ChangeSignButtonStyle {
    std::string_view image;
    std::string_view innerImage;
    DynamicColor tint;

    static ChangeSignButtonStyle forSign(AmountState::Sign sign) {
        if (sign == AmountState::Sign::positive) return {"plus", "plus-inner", palette::amountGreen};
        return {"minus", "minus-inner", palette::amountRed};
    }

    friend bool operator==(const ChangeSignButtonStyle&, const ChangeSignButtonStyle&) = default;
};

}  // namespace purso

#pragma once

#include <span>
#include <string_view>

#include "layout/GridConfiguration.h"
#include "layout/Slot.h"

namespace purso {

// Where the amount keypad's keys sit: a 15 × 12 grid filling the keypad's width, one slot per
// key. The front end places its keys with SlotFrameCalculator and wires each kind to its action.
struct AmountKeyboardLayout {
    enum class KeyKind { sign, digit, comma, operation, backspace, hide };

    struct Key {
        KeyKind kind;
        int digit;               // the digit of a digit key (its tag), otherwise -1
        std::string_view title;  // text keys: the digit, "," or the operation's sign
        std::string_view image;  // image keys: the system image's name
        Slot slot;
    };

    static GridConfiguration configuration();

    // Every key once, top to bottom and left to right.
    static std::span<const Key> keys();
};

}  // namespace purso

#pragma once

#include <span>
#include <vector>

#include "layout/GridConfiguration.h"
#include "layout/Slot.h"

namespace purso {

// Where the PIN screen's keys and dots sit. The keypad is four rows of three square keys:
// 1 to 9 in the first three rows, then the bottom-left key, 0 and the bottom-right key, whose
// contents depend on the screen's purpose. The dots are one row of square cells.
struct PinCodeKeypadLayout {
    enum class KeyKind { digit, bottomLeft, bottomRight };

    struct Key {
        KeyKind kind;
        int digit;  // the digit of a digit key, otherwise -1
        Slot slot;
    };

    // The gaps between keys are parts of a key's size that the PIN view chooses.
    static GridConfiguration keypadConfiguration(double gapX, double gapY);

    // Every key once, top to bottom and left to right.
    static std::span<const Key> keys();

    // One square cell per dot with gaps of 0.77 of a dot.
    static GridConfiguration dotsConfiguration(int dotCount);
    static std::vector<Slot> dotSlots(int dotCount);
};

}  // namespace purso

#pragma once

#include <optional>

#include "entry/AmountState.h"
#include "kit/KeyEvent.h"
#include "layout/AmountKeyboardLayout.h"

namespace purso {

// One press on the amount keypad, as the entry screen applies it: a symbol for the amount
// input, the sign key, backspace or the hide key.
struct AmountKeypadAction {
    enum class Kind { symbol, changeSign, backspace, hide };

    Kind kind = Kind::hide;
    std::optional<AmountState::InputSymbol> symbol;  // only for `symbol`

    static AmountKeypadAction input(AmountState::InputSymbol s) { return {Kind::symbol, s}; }
    static AmountKeypadAction changeSign() { return {Kind::changeSign, std::nullopt}; }
    static AmountKeypadAction backspace() { return {Kind::backspace, std::nullopt}; }
    static AmountKeypadAction hide() { return {Kind::hide, std::nullopt}; }

    friend bool operator==(const AmountKeypadAction&, const AmountKeypadAction&) = default;
};

// What a key of the on-screen keypad sends: a digit key its tag, an operation key its title read
// back as an operation. A tag outside 0 to 9 or a title that names no operation sends nothing.
std::optional<AmountKeypadAction> keypadAction(const AmountKeyboardLayout::Key& key);

// The keypad key a physical key stands for: the digits, "." and "," for the comma, "+", "-",
// "*" and "/" (and the keypad's own "×" and "÷") for the operations, Backspace or Delete for
// backspace, Enter or Escape to hide the keypad, and F9 for the sign, as on desktop calculators.
// Keys held with Control, Alt or Meta are shortcuts, never keypad input.
std::optional<AmountKeypadAction> keypadAction(const KeyEvent& event);

}  // namespace purso

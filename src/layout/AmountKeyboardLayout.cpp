#include "layout/AmountKeyboardLayout.h"

#include <array>

namespace purso {

namespace {

using Key = AmountKeyboardLayout::Key;
using Kind = AmountKeyboardLayout::KeyKind;

constexpr Slot slot(int row, int column, int width, int height) {
    return {{row, column}, {width, height}};
}

constexpr Key digit(int d, std::string_view title, Slot s) {
    return {Kind::digit, d, title, {}, s};
}

// The operation titles are the raw values the amount input reads back: "-" is the hyphen-minus,
// "×" U+00D7 and "÷" U+00F7.
constexpr std::array<Key, 18> kKeys = {{
    {Kind::sign, -1, {}, {}, slot(0, 0, 12, 2)},
    digit(1, "1", slot(2, 0, 4, 2)),
    digit(2, "2", slot(2, 4, 4, 2)),
    digit(3, "3", slot(2, 8, 4, 2)),
    digit(4, "4", slot(4, 0, 4, 2)),
    digit(5, "5", slot(4, 4, 4, 2)),
    digit(6, "6", slot(4, 8, 4, 2)),
    digit(7, "7", slot(6, 0, 4, 2)),
    digit(8, "8", slot(6, 4, 4, 2)),
    digit(9, "9", slot(6, 8, 4, 2)),
    {Kind::comma, -1, ",", {}, slot(8, 0, 4, 2)},
    digit(0, "0", slot(8, 4, 4, 2)),
    {Kind::backspace, -1, {}, "delete.backward", slot(8, 8, 4, 2)},
    {Kind::operation, -1, "+", {}, slot(10, 0, 3, 2)},
    {Kind::operation, -1, "-", {}, slot(10, 3, 3, 2)},
    {Kind::operation, -1, "\u00D7", {}, slot(10, 6, 3, 2)},
    {Kind::operation, -1, "\u00F7", {}, slot(10, 9, 3, 2)},
    {Kind::hide, -1, {}, "keyboard.chevron.compact.down.fill", slot(12, 0, 12, 3)},
}};

}  // namespace

GridConfiguration AmountKeyboardLayout::configuration() {
    return {{15, 12},
            GridConfiguration::Offset::value(1, 1),
            GridConfiguration::Offset::value(0, 1),
            GridConfiguration::CellAspectRatio::dependsOnGrid()};
}

std::span<const Key> AmountKeyboardLayout::keys() {
    return kKeys;
}

}  // namespace purso

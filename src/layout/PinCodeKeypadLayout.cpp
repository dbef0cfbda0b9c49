#include "layout/PinCodeKeypadLayout.h"

#include <algorithm>
#include <array>

namespace purso {

namespace {

using Key = PinCodeKeypadLayout::Key;
using Kind = PinCodeKeypadLayout::KeyKind;

constexpr Key digitKey(int digit, int row, int column) {
    return {Kind::digit, digit, {{row, column}, {1, 1}}};
}

constexpr std::array<Key, 12> kKeys = {{
    digitKey(1, 0, 0),
    digitKey(2, 0, 1),
    digitKey(3, 0, 2),
    digitKey(4, 1, 0),
    digitKey(5, 1, 1),
    digitKey(6, 1, 2),
    digitKey(7, 2, 0),
    digitKey(8, 2, 1),
    digitKey(9, 2, 2),
    {Kind::bottomLeft, -1, {{3, 0}, {1, 1}}},
    digitKey(0, 3, 1),
    {Kind::bottomRight, -1, {{3, 2}, {1, 1}}},
}};

}  // namespace

GridConfiguration PinCodeKeypadLayout::keypadConfiguration(double gapX, double gapY) {
    return {{4, 3},
            GridConfiguration::Offset::ratio(gapX, gapY),
            GridConfiguration::Offset::value(0, 0),
            GridConfiguration::CellAspectRatio::fixed(1.0)};
}

std::span<const Key> PinCodeKeypadLayout::keys() {
    return kKeys;
}

GridConfiguration PinCodeKeypadLayout::dotsConfiguration(int dotCount) {
    return {{1, dotCount},
            GridConfiguration::Offset::ratio(0.77, 0),
            GridConfiguration::Offset::value(0, 0),
            GridConfiguration::CellAspectRatio::fixed(1.0)};
}

std::vector<Slot> PinCodeKeypadLayout::dotSlots(int dotCount) {
    std::vector<Slot> slots;
    slots.reserve(static_cast<std::size_t>(std::max(dotCount, 0)));
    for (int i = 0; i < dotCount; ++i) slots.push_back({{0, i}, {1, 1}});
    return slots;
}

}  // namespace purso

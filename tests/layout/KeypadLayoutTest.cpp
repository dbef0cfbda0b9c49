#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/AmountKeyboardLayout.h"
#include "layout/PinCodeKeypadLayout.h"
#include "layout/SlotFrameCalculator.h"

namespace purso {
namespace {

// Every cell of the grid is covered by exactly one slot: no key overlaps another or leaves a hole.
template <class Keys>
void expectTiling(const Keys& keys, GridConfiguration::Size grid) {
    std::vector<int> cover(static_cast<std::size_t>(grid.rows * grid.columns), 0);
    for (const auto& key : keys) {
        const Slot& s = key.slot;
        ASSERT_LE(s.origin.row + s.size.height, grid.rows);
        ASSERT_LE(s.origin.column + s.size.width, grid.columns);
        for (int r = s.origin.row; r < s.origin.row + s.size.height; ++r)
            for (int c = s.origin.column; c < s.origin.column + s.size.width; ++c)
                ++cover[r * grid.columns + c];
    }
    for (std::size_t i = 0; i < cover.size(); ++i) EXPECT_EQ(cover[i], 1) << "cell " << i;
}

TEST(AmountKeyboardLayout, KeysTileTheGridWithEachDigitAndOperationOnce) {
    const auto keys = AmountKeyboardLayout::keys();
    expectTiling(keys, AmountKeyboardLayout::configuration().gridSize);

    std::string digits, operations;
    for (const auto& key : keys) {
        if (key.kind == AmountKeyboardLayout::KeyKind::digit) {
            EXPECT_EQ(key.title, std::to_string(key.digit));
            digits += key.title;
        }
        if (key.kind == AmountKeyboardLayout::KeyKind::operation) operations += key.title;
    }
    EXPECT_EQ(digits, "1234567890");
    EXPECT_EQ(operations, "+-\u00D7\u00F7");
    EXPECT_EQ(keys.front().kind, AmountKeyboardLayout::KeyKind::sign);
    EXPECT_EQ(keys.back().kind, AmountKeyboardLayout::KeyKind::hide);
    EXPECT_EQ(keys.back().slot, (Slot{{12, 0}, {12, 3}}));
}

TEST(AmountKeyboardLayout, FramesInAKeypadView) {
    // 1-point gaps, no side margins, 1 point above and below: in 375 × 286 the cells are
    // 364 / 12 wide and 18 high.
    const SlotFrameCalculator calculator(AmountKeyboardLayout::configuration());
    const auto m = calculator.metrics({375, 286});
    EXPECT_DOUBLE_EQ(m.cellWidth, 364 / 12.0);
    EXPECT_DOUBLE_EQ(m.cellHeight, 18);
    const Slot zero = AmountKeyboardLayout::keys()[11].slot;
    EXPECT_EQ(calculator.frame(zero, {375, 286}), (LayoutRect{125.33, 153, 124.33, 37}));
}

TEST(PinCodeKeypadLayout, KeysAndDots) {
    const auto keys = PinCodeKeypadLayout::keys();
    expectTiling(keys, PinCodeKeypadLayout::keypadConfiguration(0.3, 0.2).gridSize);
    EXPECT_EQ(keys[0].digit, 1);
    EXPECT_EQ(keys[8].slot, (Slot{{2, 2}, {1, 1}}));
    EXPECT_EQ(keys[9].kind, PinCodeKeypadLayout::KeyKind::bottomLeft);
    EXPECT_EQ(keys[10].digit, 0);
    EXPECT_EQ(keys[10].slot, (Slot{{3, 1}, {1, 1}}));
    EXPECT_EQ(keys[11].kind, PinCodeKeypadLayout::KeyKind::bottomRight);

    // Square keys, centred in a view wider than the keypad needs.
    const SlotFrameCalculator keypad(PinCodeKeypadLayout::keypadConfiguration(0.25, 0.25));
    const auto m = keypad.metrics({400, 350});
    EXPECT_EQ(m.cellWidth, m.cellHeight);
    EXPECT_DOUBLE_EQ(m.cellHeight, 350 / 4.75);
    EXPECT_NEAR(2 * m.marginX + 3 * m.cellWidth + 2 * m.gapX, 400, 1e-9);

    const auto dots = PinCodeKeypadLayout::dotSlots(6);
    ASSERT_EQ(dots.size(), 6u);
    EXPECT_EQ(dots[5], (Slot{{0, 5}, {1, 1}}));
    EXPECT_EQ(PinCodeKeypadLayout::dotsConfiguration(6).gridSize, (GridConfiguration::Size{1, 6}));
    EXPECT_TRUE(PinCodeKeypadLayout::dotSlots(0).empty());
}

}  // namespace
}  // namespace purso

#include <gtest/gtest.h>

#include <vector>

#include "layout/MultilineHorizontalStackLayout.h"

namespace purso {
namespace {

using Stack = MultilineHorizontalStackLayout;
using Items = std::vector<std::vector<std::size_t>>;

Items itemsOfLines(const Stack::Result& result) {
    Items lines;
    for (const auto& line : result.lines) lines.push_back(line.items);
    return lines;
}

TEST(MultilineHorizontalStackLayout, WrapsLikeWordsAndAlignsEachLine) {
    const std::vector<LayoutSize> items(3, LayoutSize{40, 20});
    struct Case {
        Stack::Alignment alignment;
        double firstLineX;
        double secondLineX;
    };
    const Case cases[] = {
        {Stack::Alignment::left, 0, 0},
        {Stack::Alignment::center, 7.5, 30},
        {Stack::Alignment::right, 15, 60},
    };
    for (const Case& c : cases) {
        Stack stack;
        stack.alignment = c.alignment;
        const auto result = stack.layout(items, 100);
        // 40 + 5 + 40 = 85; 90 + 40 > 100 starts the second line.
        EXPECT_EQ(itemsOfLines(result), (Items{{0, 1}, {2}}));
        EXPECT_EQ(result.lines[0].frame, (LayoutRect{c.firstLineX, 0, 90, 20}));
        EXPECT_EQ(result.lines[1].frame, (LayoutRect{c.secondLineX, 22, 45, 20}));
        EXPECT_EQ(result.items[1].frame, (LayoutRect{45, 0, 40, 20}));
        EXPECT_EQ(result.items[2].frameInStack, (LayoutRect{c.secondLineX, 22, 40, 20}));
        EXPECT_EQ(result.intrinsicHeight, 2 * 22 - 2);
    }
}

TEST(MultilineHorizontalStackLayout, ExactFitStaysAndOverwideItemsAreClippedWhenOpeningALine) {
    Stack stack;
    // 40 + 5 + 55 = 100 ends exactly at the edge: no wrap.
    auto result = stack.layout(std::vector<LayoutSize>{{40, 20}, {55, 20}}, 100);
    EXPECT_EQ(itemsOfLines(result), (Items{{0, 1}}));

    result = stack.layout(std::vector<LayoutSize>{{30, 20}, {150, 20}, {10, 20}}, 100);
    EXPECT_EQ(itemsOfLines(result), (Items{{0}, {1}, {2}}));
    EXPECT_EQ(result.items[1].frame.width, 100);
    EXPECT_EQ(result.lines[1].frame.width, 105);

    // Before the view has a width every item opens its own line, clipped to nothing.
    result = stack.layout(std::vector<LayoutSize>{{30, 20}, {30, 20}}, 0);
    EXPECT_EQ(result.rows, 2);
    EXPECT_EQ(result.items[0].frame.width, 0);
    EXPECT_EQ(result.items[1].frame.width, 0);
}

TEST(MultilineHorizontalStackLayout, HeightsOfLinesAndOfTheStack) {
    Stack stack;
    const auto none = stack.layout({}, 100);
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(none.intrinsicHeight, 0);

    const auto three = stack.layout(std::vector<LayoutSize>(3, LayoutSize{60, 20}), 100);
    EXPECT_EQ(three.rows, 3);
    EXPECT_EQ(three.intrinsicHeight, 64);
    EXPECT_EQ(three.lines[1].frame.y, 22);
    EXPECT_EQ(three.lines[2].frame.y, 44);

    // A line is as high as its highest item; its top follows the height of the item opening it.
    const auto mixed = stack.layout(std::vector<LayoutSize>{{30, 10}, {30, 16}, {60, 12}}, 70);
    EXPECT_EQ(mixed.lines[0].frame.height, 16);
    EXPECT_EQ(mixed.lines[1].frame.y, 14);
    EXPECT_EQ(mixed.intrinsicHeight, 2 * 14 - 2);
}

TEST(MultilineHorizontalStackLayout, AlignmentRawValues) {
    EXPECT_EQ(Stack::alignmentFromRawValue(0), Stack::Alignment::left);
    EXPECT_EQ(Stack::alignmentFromRawValue(1), Stack::Alignment::center);
    EXPECT_EQ(Stack::alignmentFromRawValue(2), Stack::Alignment::right);
    EXPECT_EQ(Stack::alignmentFromRawValue(3), std::nullopt);
    EXPECT_EQ(Stack::alignmentFromRawValue(-1), std::nullopt);
}

}  // namespace
}  // namespace purso

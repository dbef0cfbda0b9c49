#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "layout/SlotFrameCalculator.h"

namespace purso {
namespace {

using Offset = GridConfiguration::Offset;
using Aspect = GridConfiguration::CellAspectRatio;

constexpr Slot slot(int row, int column, int width = 1, int height = 1) {
    return {{row, column}, {width, height}};
}

TEST(SlotFrameCalculator, ValueGapsFillTheViewOrCentreAFixedShape) {
    const GridConfiguration grid{{4, 3}, Offset::value(10, 10), Offset::value(0, 0), Aspect::dependsOnGrid()};
    const SlotFrameCalculator free(grid);
    const LayoutSize bounds{300, 400};
    EXPECT_EQ(free.frame(slot(0, 0), bounds), (LayoutRect{0, 0, 93.33, 92.5}));
    EXPECT_EQ(free.frame(slot(1, 2), bounds), (LayoutRect{206.67, 102.5, 93.33, 92.5}));
    // Two columns wide: two cells and the gap between them.
    EXPECT_EQ(free.frame(slot(3, 1, 2), bounds), (LayoutRect{103.33, 307.5, 196.67, 92.5}));

    GridConfiguration square = grid;
    square.cellAspectRatio = Aspect::fixed(1.0);
    const SlotFrameCalculator::Metrics m = SlotFrameCalculator(square).metrics(bounds);
    EXPECT_EQ(m.cellWidth, 92.5);
    EXPECT_EQ(m.cellHeight, 92.5);
    EXPECT_EQ(m.marginX, 1.25);
    EXPECT_EQ(m.marginY, 0);
    EXPECT_EQ(SlotFrameCalculator(square).frame(slot(1, 2), bounds), (LayoutRect{206.25, 102.5, 92.5, 92.5}));
}

TEST(SlotFrameCalculator, RatioGapsScaleWithTheCells) {
    // The PIN dots: four square cells with gaps of 0.77 of a cell in a 200 × 50 view.
    const GridConfiguration dots{{1, 4}, Offset::ratio(0.77, 0), Offset::value(0, 0), Aspect::fixed(1.0)};
    const SlotFrameCalculator calculator(dots);
    const LayoutSize bounds{200, 50};
    const auto m = calculator.metrics(bounds);
    EXPECT_NEAR(m.cellWidth, 200 / (4 + 3 * 0.77), 1e-12);
    EXPECT_EQ(m.cellHeight, m.cellWidth);
    EXPECT_NEAR(m.gapX, 24.41, 0.005);
    EXPECT_NEAR(m.marginX, 0, 1e-12);  // the row fills the width
    const std::vector<Slot> slots = {slot(0, 0), slot(0, 3)};
    const auto frames = calculator.frames(slots, bounds);
    EXPECT_EQ(frames[0], (LayoutRect{0, 9.15, 31.7, 31.7}));
    EXPECT_NEAR(frames[1].x + frames[1].width, 200, 1e-9);
}

TEST(SlotFrameCalculator, EveryOffsetCombinationGivesItsCellSize) {
    // 2 × 2 cells in 100 × 60; inner and outer offsets of 0.5 (ratio) or 4 points (value).
    struct Case {
        Offset inner;
        Offset outer;
        double width;
        double height;
    };
    const Case cases[] = {
        {Offset::value(4, 4), Offset::value(4, 4), (100 - 8 - 4) / 2.0, (60 - 8 - 4) / 2.0},
        {Offset::value(4, 4), Offset::ratio(0.5, 0.5), (100 - 4) / 3.0, (60 - 4) / 3.0},
        {Offset::ratio(0.5, 0.5), Offset::value(4, 4), (100 - 8) / 2.5, (60 - 8) / 2.5},
        {Offset::ratio(0.5, 0.5), Offset::ratio(0.5, 0.5), 100 / 3.5, 60 / 3.5},
    };
    for (const Case& c : cases) {
        const SlotFrameCalculator calculator({{2, 2}, c.inner, c.outer, Aspect::dependsOnGrid()});
        const auto m = calculator.metrics({100, 60});
        EXPECT_DOUBLE_EQ(m.cellWidth, c.width);
        EXPECT_DOUBLE_EQ(m.cellHeight, c.height);
        // Every combination fills the view exactly: margin, cells and gaps add up to its size.
        EXPECT_NEAR(2 * m.marginX + 2 * m.cellWidth + m.gapX, 100, 1e-9);
        EXPECT_NEAR(2 * m.marginY + 2 * m.cellHeight + m.gapY, 60, 1e-9);
    }
}

TEST(SlotFrameCalculator, SnapsToHundredthsWithHalfwayGoingUp) {
    const double cases[][2] = {{1.125, 1.13}, {-1.125, -1.12}, {2.004999, 2.0}, {206.666666, 206.67}, {7, 7}};
    for (const auto& c : cases) EXPECT_EQ(SlotFrameCalculator::snap(c[0]), c[1]) << c[0];
}

}  // namespace
}  // namespace purso

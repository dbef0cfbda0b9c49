#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "layout/LayoutGeometry.h"

namespace purso {

// Lays items out left to right and wraps to a new line when the next item would overflow the
// width, like words in a paragraph; each line is aligned on its own. Pure geometry over the
// items' intrinsic sizes, so any front end can place its item views (the pie-chart legend) with
// it and lay them out again when its width changes.
struct MultilineHorizontalStackLayout {
    enum class Alignment : int { left = 0, center = 1, right = 2 };

    // Nothing for a raw value that names no alignment.
    static std::optional<Alignment> alignmentFromRawValue(int rawValue);

    struct Line {
        LayoutRect frame;                // in the stack; its width includes one trailing marginX
        std::vector<std::size_t> items;  // indices of its items, left to right
    };

    struct Item {
        std::size_t line = 0;
        LayoutRect frame;         // in its line
        LayoutRect frameInStack;  // the same, moved by the line's origin
    };

    struct Result {
        std::vector<Line> lines;    // top to bottom
        std::vector<Item> items;    // in the order given
        double itemViewHeight = 0;  // height of the last item laid out
        int rows = 0;
        double intrinsicHeight = 0;  // rows × (itemViewHeight + marginY) − marginY, 0 without rows
    };

    double marginY = 2;  // between lines
    double marginX = 5;  // after each item
    Alignment alignment = Alignment::left;

    // A new line starts with the first item and whenever an item would end past `width`
    // (ending exactly at it still fits). Only an item that opens a line is clipped to the width.
    // A line is as high as its highest item and sits at (height of its first item + marginY) ×
    // the lines above it.
    Result layout(std::span<const LayoutSize> itemSizes, double width) const;
};

}  // namespace purso

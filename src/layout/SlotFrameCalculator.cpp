#include "layout/SlotFrameCalculator.h"

#include <cmath>

namespace purso {

SlotFrameCalculator::SlotFrameCalculator(GridConfiguration configuration)
    : configuration_(configuration),
      rows_(configuration.gridSize.rows),
      columns_(configuration.gridSize.columns) {}

double SlotFrameCalculator::snap(double value) {
    return std::floor(value * 100 + 0.5) / 100;
}

SlotFrameCalculator::Metrics SlotFrameCalculator::metrics(LayoutSize bounds) const {
    using Offset = GridConfiguration::Offset;
    const double W = bounds.width;
    const double H = bounds.height;
    const double C = columns_;
    const double R = rows_;
    const Offset& inner = configuration_.innerOffset;
    const Offset& outer = configuration_.outerOffset;
    const double ix = inner.horizontal, iy = inner.vertical;
    const double ox = outer.horizontal, oy = outer.vertical;
    const bool innerRatio = inner.kind == Offset::Kind::ratio;
    const bool outerRatio = outer.kind == Offset::Kind::ratio;

    // Raw cell size: the bounds less every fixed length, over the cells plus every length that
    // is a part of a cell.
    Metrics m;
    if (!innerRatio && !outerRatio) {
        m.cellWidth = (W - 2 * ox - (C - 1) * ix) / C;
        m.cellHeight = (H - 2 * oy - (R - 1) * iy) / R;
    } else if (!innerRatio && outerRatio) {
        m.cellWidth = (W - (C - 1) * ix) / (2 * ox + C);
        m.cellHeight = (H - (R - 1) * iy) / (2 * oy + R);
    } else if (innerRatio && !outerRatio) {
        m.cellWidth = (W - 2 * ox) / (C + (C - 1) * ix);
        m.cellHeight = (H - 2 * oy) / (R + (R - 1) * iy);
    } else {
        m.cellWidth = W / (2 * ox + C + (C - 1) * ix);
        m.cellHeight = H / (2 * oy + R + (R - 1) * iy);
    }

    const auto& aspect = configuration_.cellAspectRatio;
    const bool fixed = aspect.kind == GridConfiguration::CellAspectRatio::Kind::fixed;
    if (fixed) {
        const double a = aspect.ratio;
        if (m.cellHeight < m.cellWidth / a) {
            m.cellWidth = m.cellHeight * a;
        } else {
            m.cellHeight = m.cellWidth / a;
        }
    }

    m.gapX = innerRatio ? m.cellWidth * ix : ix;
    m.gapY = innerRatio ? m.cellHeight * iy : iy;

    if (fixed) {
        // A fixed shape rarely fills the view: centre the grid, the outer offset plays no part.
        m.marginX = (W - m.cellWidth * C - m.gapX * (C - 1)) / 2;
        m.marginY = (H - m.cellHeight * R - m.gapY * (R - 1)) / 2;
    } else {
        m.marginX = outerRatio ? m.cellWidth * ox : ox;
        m.marginY = outerRatio ? m.cellHeight * oy : oy;
    }
    return m;
}

LayoutRect SlotFrameCalculator::frameWith(const Slot& slot, const Metrics& m) {
    const double row = slot.origin.row;
    const double column = slot.origin.column;
    const double width = slot.size.width;
    const double height = slot.size.height;
    return {snap((m.cellWidth + m.gapX) * column + m.marginX),
            snap((m.cellHeight + m.gapY) * row + m.marginY), snap(m.cellWidth * width + (width - 1) * m.gapX),
            snap(m.cellHeight * height + (height - 1) * m.gapY)};
}

LayoutRect SlotFrameCalculator::frame(const Slot& slot, LayoutSize bounds) const {
    return frameWith(slot, metrics(bounds));
}

std::vector<LayoutRect> SlotFrameCalculator::frames(std::span<const Slot> slots, LayoutSize bounds) const {
    const Metrics m = metrics(bounds);
    std::vector<LayoutRect> result;
    result.reserve(slots.size());
    for (const Slot& slot : slots) result.push_back(frameWith(slot, m));
    return result;
}

}  // namespace purso

#pragma once

#include <span>
#include <vector>

#include "layout/GridConfiguration.h"
#include "layout/LayoutGeometry.h"
#include "layout/Slot.h"

namespace purso {

// The frames of grid slots inside a view of given bounds. Frames are in the view's own
// coordinates and snapped to hundredths of a point (half-way values go up), so the same
// configuration always lands on the same pixels.
//
// Configurations without rows or columns, or with margins wider than the view, make negative
// or non-finite sizes; callers pass only the keypad and PIN configurations.
class SlotFrameCalculator {
public:
    // One cell's size, the gaps between cells and the grid's margins, for some bounds.
    struct Metrics {
        double cellWidth = 0;
        double cellHeight = 0;
        double gapX = 0;
        double gapY = 0;
        double marginX = 0;
        double marginY = 0;
    };

    explicit SlotFrameCalculator(GridConfiguration configuration);

    const GridConfiguration& configuration() const { return configuration_; }

    Metrics metrics(LayoutSize bounds) const;
    LayoutRect frame(const Slot& slot, LayoutSize bounds) const;
    std::vector<LayoutRect> frames(std::span<const Slot> slots, LayoutSize bounds) const;

    static double snap(double value);

private:
    static LayoutRect frameWith(const Slot& slot, const Metrics& metrics);

    GridConfiguration configuration_;
    double rows_;
    double columns_;
};

}  // namespace purso

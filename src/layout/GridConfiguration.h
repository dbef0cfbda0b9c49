#pragma once

namespace purso {

// The shape of a grid of equal cells: its cell counts, the gaps between cells, the margins
// around the grid and the cells' aspect ratio.
struct GridConfiguration {
    struct Size {
        int rows = 0;
        int columns = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };

    // A gap or margin: either parts of a cell (horizontal of its width, vertical of its height)
    // or fixed lengths in points.
    struct Offset {
        enum class Kind { ratio, value };

        Kind kind = Kind::value;
        double horizontal = 0;
        double vertical = 0;

        static Offset ratio(double dx, double dy) { return {Kind::ratio, dx, dy}; }
        static Offset value(double width, double height) { return {Kind::value, width, height}; }

        friend bool operator==(const Offset&, const Offset&) = default;
    };

    // fixed: a cell's width divided by its height, the grid centred in the view;
    // dependsOnGrid: cells take the shape the grid leaves.
    struct CellAspectRatio {
        enum class Kind { fixed, dependsOnGrid };

        Kind kind = Kind::dependsOnGrid;
        double ratio = 1;

        static CellAspectRatio fixed(double ratio) { return {Kind::fixed, ratio}; }
        static CellAspectRatio dependsOnGrid() { return {Kind::dependsOnGrid, 1}; }

        friend bool operator==(const CellAspectRatio&, const CellAspectRatio&) = default;
    };

    Size gridSize;
    Offset innerOffset;
    Offset outerOffset;
    CellAspectRatio cellAspectRatio;

    friend bool operator==(const GridConfiguration&, const GridConfiguration&) = default;
};

}  // namespace purso

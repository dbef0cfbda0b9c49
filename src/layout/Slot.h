#pragma once

namespace purso {

// A rectangle of whole grid cells: its top-left cell (from 0 at the top left) and its size in
// cells, so a key can span several cells while the gaps stay uniform.
struct Slot {
    struct Origin {
        int row = 0;
        int column = 0;
        friend bool operator==(const Origin&, const Origin&) = default;
    };
    struct Size {
        int width = 1;   // columns
        int height = 1;  // rows
        friend bool operator==(const Size&, const Size&) = default;
    };

    Origin origin;
    Size size;

    friend bool operator==(const Slot&, const Slot&) = default;
};

}  // namespace purso

#pragma once

namespace purso {

// Lengths are in points, as the front end measures them.
struct LayoutSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

struct LayoutRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

}  // namespace purso

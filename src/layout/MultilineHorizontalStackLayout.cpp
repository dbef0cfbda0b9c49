#include "layout/MultilineHorizontalStackLayout.h"

#include <algorithm>

namespace purso {

std::optional<MultilineHorizontalStackLayout::Alignment>
MultilineHorizontalStackLayout::alignmentFromRawValue(int rawValue) {
    switch (rawValue) {
        case 0: return Alignment::left;
        case 1: return Alignment::center;
        case 2: return Alignment::right;
        default: return std::nullopt;
    }
}

MultilineHorizontalStackLayout::Result MultilineHorizontalStackLayout::layout(
    std::span<const LayoutSize> itemSizes, double width) const {
    Result result;
    result.items.reserve(itemSizes.size());
    double x = 0;  // the current line's running width, one trailing marginX included
    for (std::size_t index = 0; index < itemSizes.size(); ++index) {
        LayoutSize size = itemSizes[index];
        result.itemViewHeight = size.height;
        if (result.lines.empty() || x + size.width > width) {
            const double top = (result.itemViewHeight + marginY) * static_cast<double>(result.lines.size());
            result.lines.push_back({{0, top, 0, 0}, {}});
            size.width = std::min(width, size.width);
            x = 0;
        }
        Line& line = result.lines.back();
        line.items.push_back(index);
        result.items.push_back({result.lines.size() - 1, {x, 0, size.width, size.height}, {}});
        x += size.width + marginX;

        const double used = x - marginX;
        switch (alignment) {
            case Alignment::left: line.frame.x = 0; break;
            case Alignment::center: line.frame.x = (width - used) * 0.5; break;
            case Alignment::right: line.frame.x = width - used; break;
        }
        line.frame.width = x;
        line.frame.height = std::max(result.itemViewHeight, line.frame.height);
    }

    for (Item& item : result.items) {
        const LayoutRect& line = result.lines[item.line].frame;
        item.frameInStack = {line.x + item.frame.x, line.y + item.frame.y, item.frame.width,
                             item.frame.height};
    }
    result.rows = static_cast<int>(result.lines.size());
    result.intrinsicHeight =
        result.rows > 0 ? result.rows * (result.itemViewHeight + marginY) - marginY : 0.0;
    return result;
}

}  // namespace purso

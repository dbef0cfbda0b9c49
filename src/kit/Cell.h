#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Palette.h"

namespace purso {

// The system font at a size, regular or bold.
struct Font {
    double size = 17;
    bool bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

// What sits at the trailing edge of a row.
enum class CellAccessory { none, disclosureIndicator, checkmark };

// A horizontal bar under a report row: how much of the row's width it fills.
struct CellBar {
    double fraction = 0;
    DynamicColor color;
    friend bool operator==(const CellBar&, const CellBar&) = default;
};

// One row of a table as plain data; the front end draws it. Absent colours mean the platform's
// label colours. A default cell is the empty row shown for an index that names nothing.
struct Cell {
    std::string title;
    Font titleFont;
    std::optional<DynamicColor> titleColor;
    std::optional<std::string> subtitle;
    Font subtitleFont{12, false};
    std::optional<DynamicColor> subtitleColor;
    std::optional<std::string> valueText;
    std::optional<DynamicColor> valueColor;
    CellAccessory accessory = CellAccessory::none;
    std::vector<CellBar> bars;
    bool selectable = true;
    bool deletable = false;
    // What a tap does, as the row's menu names it ("Edit"); absent: the menu says "Open".
    std::optional<std::string> actionTitle;
    // Points; absent means the platform's standard row height.
    std::optional<double> height;

    friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace purso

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

// A horizontal bar under a report row, in parts of the row's bar track: where it starts and how
// much of the track it fills.
struct CellBar {
    double fraction = 0;
    DynamicColor color;
    double start = 0;
    friend bool operator==(const CellBar&, const CellBar&) = default;
};

// One slice of a pie chart row and its legend entry (the same name and colour). The slice's
// value is its fraction of the whole; `id` is what a tap on it reports; `accessibleName` is what
// a screen reader says for it (its name and share).
struct CellSlice {
    std::string name;
    double fraction = 0;
    DynamicColor color;
    std::string id;
    std::string accessibleName;
    friend bool operator==(const CellSlice&, const CellSlice&) = default;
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
    Font valueFont;
    std::optional<DynamicColor> valueColor;
    CellAccessory accessory = CellAccessory::none;
    // One of a list of choices (a filter's categories, the periods): a screen reader hears it as
    // checkable, checked while its accessory is the checkmark and unchecked otherwise.
    bool checkable = false;
    // What a screen reader says for the row when its shown texts do not say what it is (a day's
    // row without its day, a report row under its month); absent: the shown texts in order.
    std::optional<std::string> accessibleName;
    std::vector<CellBar> bars;
    // The part of the row's content width that the bars' track takes, from its leading edge.
    double barTrack = 1;
    // A pie chart with its legend under it, slices in drawing order; no text is drawn on the
    // slices. Empty: the row has no chart.
    std::vector<CellSlice> slices;
    // A switch at the trailing edge, on or off, named by the title; absent: no switch. Turning it
    // is a tap on the row: the screen changes what it stands for and shows the row anew.
    std::optional<bool> switchValue;
    bool selectable = true;
    bool deletable = false;
    // What a tap does, as the row's menu names it ("Edit"); absent: the menu says "Open".
    std::optional<std::string> actionTitle;
    // Points; absent means the platform's standard row height.
    std::optional<double> height;

    friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace purso

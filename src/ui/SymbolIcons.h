#pragma once

#include <string_view>

#include <QString>

#include "kit/Cell.h"

namespace purso::ui {

// Icons of the Breeze theme (Debian's breeze-icon-theme) for the symbol names the screens use.
// A symbol without an icon here gives an empty name, and the front end draws no icon.
QString iconForSymbol(std::string_view symbolName);

// The icon at the trailing edge of a row; empty for none.
QString iconForAccessory(CellAccessory accessory);

}  // namespace purso::ui

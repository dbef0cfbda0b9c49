#include "ui/SymbolIcons.h"

#include <string_view>
#include <utility>

namespace purso::ui {

QString iconForSymbol(std::string_view symbolName) {
    static constexpr std::pair<std::string_view, const char*> kIcons[] = {
        {"plus.circle.fill", "list-add"},
        {"calendar", "view-calendar"},
        {"chart.pie.fill", "office-chart-pie"},
        {"gear", "configure"},
        {"plus", "list-add"},
        // The theme's "checkmark" may be its emblem (a filled box), which draws as a square
        // once coloured; "dialog-ok" is the plain tick.
        {"checkmark", "dialog-ok"},
        {"xmark", "dialog-cancel"},
        {"trash", "edit-delete"},
        {"magnifyingglass", "edit-find"},
        {"chevron.left", "go-previous"},
        {"chevron.right", "go-next"},
        {"delete.backward", "edit-clear-locationbar-rtl"},
        {"keyboard.chevron.compact.down.fill", "go-down"},
        // The biometry keys of the unlock screen.
        {"fingerprint", "fingerprint"},
        {"touchid", "fingerprint"},
        {"faceid", "user-identity"},
    };
    for (const auto& [symbol, icon] : kIcons)
        if (symbol == symbolName) return QString::fromLatin1(icon);
    return {};
}

QString iconForAccessory(CellAccessory accessory) {
    switch (accessory) {
        case CellAccessory::none: return {};
        case CellAccessory::disclosureIndicator: return QStringLiteral("go-next");
        case CellAccessory::checkmark: return QStringLiteral("dialog-ok");
    }
    return {};
}

}  // namespace purso::ui

import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material

// A menu as wide as its widest shown item, so that no item's text is cut short, and never wider
// than the window (less a margin on each side). Drawn without the style's shadow layer, which
// some renderers leave out (the menu's items would float over the screen): a plain panel with an
// edge, in light and dark.
Menu {
    id: menu

    // The widest implicit width among the shown items (hidden ones keep their place, unseen).
    readonly property real widestItem: {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (item && item.visible)
                widest = Math.max(widest, item.implicitWidth)
        }
        return widest
    }
    readonly property real windowWidth: Overlay.overlay?.width ?? 0

    margins: 8
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        radius: 6
        color: menu.Material.dialogColor
        border.width: 1
        border.color: Appearance.separator
    }
    width: {
        const wanted = Math.max(implicitBackgroundWidth + leftInset + rightInset, widestItem + leftPadding + rightPadding)
        return windowWidth > 0 ? Math.min(wanted, windowWidth - 2 * margins) : wanted
    }
}

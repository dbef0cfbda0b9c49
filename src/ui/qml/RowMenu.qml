import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material

// The menu of one row: what a tap on it does (for rows that can be chosen) and Delete (for rows
// that can be deleted), the same as its tap and its swipe. Modal while open: clicks and the
// window's shortcuts do not reach the screen under it; Up and Down move, Enter chooses, Escape
// closes it. As wide as its widest item, on a plain panel (FittedMenu).
FittedMenu {
    id: menu
    objectName: "rowMenu"

    property int row: -1
    property bool canOpen: false
    property bool canDelete: false
    property string openTitle
    property string deleteTitle

    signal openChosen(int row)
    signal deleteChosen(int row)

    modal: true
    dim: false
    focus: true
    // Opens at a point of `item` with the keyboard in the menu at once, so that no key reaches
    // the rows while it comes in; its first item is current once its items are in place.
    function show(item, x, y) {
        popup(item, x, y)
        forceActiveFocus()
        focusItem(canOpen ? 0 : 1)
    }
    function focusItem(index) {
        currentIndex = -1
        currentIndex = index
    }
    onOpened: {
        const current = itemAt(currentIndex)
        if (!current || !current.activeFocus)
            focusItem(currentIndex >= 0 ? currentIndex : (canOpen ? 0 : 1))
    }

    MenuItem {
        objectName: "rowMenuOpen"
        text: menu.openTitle
        // A hidden item keeps its place in the list: it takes no height instead.
        visible: menu.canOpen
        height: visible ? implicitHeight : 0
        enabled: menu.canOpen
        Accessible.name: text
        onTriggered: menu.openChosen(menu.row)
    }
    MenuItem {
        objectName: "rowMenuDelete"
        text: menu.deleteTitle
        visible: menu.canDelete
        height: visible ? implicitHeight : 0
        enabled: menu.canDelete
        Material.foreground: Appearance.destructive
        Accessible.name: text
        onTriggered: menu.deleteChosen(menu.row)
    }
}

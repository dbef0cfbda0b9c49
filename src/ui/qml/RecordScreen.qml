import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// The entry screen: its table, a line on the shake's shortcut under it, and the amount keypad,
// which slides up over the screen's rows (never over the tab bar, which stays in reach; under
// any presentation) while the screen shows it; a covered screen's keypad takes no clicks. The
// physical keyboard reaches the keypad through the front end; Ctrl+S (or Ctrl+Enter) saves
// once the keypad is down. The bar's menu holds the shake as an action, and the shortcuts.
Item {
    id: record

    required property RecordScreenObject screen
    readonly property bool largeTitleOnScreen: table.largeTitleOnScreen
    readonly property bool keypadShown: (screen?.keyboardOnScreen ?? false) && visible

    // The bar's menu: the shake, while it would clear the entry, and the shortcuts.
    readonly property Menu menu: actions
    FittedMenu {
        id: actions
        MenuItem {
            objectName: "shakeToClearAction"
            visible: record.screen?.shakeToClearAvailable ?? false
            height: visible ? implicitHeight : 0
            text: (record.screen?.shakeToClearTitle ?? "") + "  (" + (record.screen?.shakeToClearShortcut ?? "") + ")"
            onTriggered: record.screen.shakeToClear()
        }
        MenuItem {
            objectName: "shortcutsAction"
            text: Texts.text("Window", "keyboardShortcuts") + "  (F1)"
            onTriggered: WindowCommands.showShortcuts()
        }
    }

    TableScreen {
        id: table
        anchors.fill: parent
        screen: record.screen
        escapeGoesBack: false
        rowsFooter: Label {
            objectName: "shakeHint"
            width: record.width
            visible: record.screen?.shakeToClearAvailable ?? false
            height: visible ? implicitHeight : 0
            topPadding: 12
            leftPadding: 16
            rightPadding: 16
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 13
            color: Appearance.secondaryText
            text: (record.screen?.shakeToClearTitle ?? "") + ": " + (record.screen?.shakeToClearShortcut ?? "")
        }
    }

    Shortcut {
        sequences: ["Ctrl+S", "Ctrl+Return", "Ctrl+Enter"]
        enabled: record.visible && !(record.screen?.keyboardOnScreen ?? true) && !(record.screen?.covered ?? true)
        onActivated: record.screen.save()
    }

    // The layer of this screen's own view: over its rows, within the readable column, moving
    // with the screen in its stack, under the bar and the tab bar's row and under whatever is
    // presented (the save's or an import's overlay). Found once the screen is in the window.
    function keypadLayer() {
        for (let item = record.parent; item; item = item.parent) {
            if (item.keypadLayer !== undefined)
                return item.keypadLayer
        }
        return null
    }

    AmountKeypad {
        parent: record.Window.window ? record.keypadLayer() : null
        screen: record.screen
        shown: record.keypadShown
        enabled: !(record.screen?.covered ?? true)
    }
}

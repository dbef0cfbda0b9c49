import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The entry screen: its table, a line on the shake's shortcut under it, and the amount keypad,
// which slides up over the whole window (tab bar included) while the screen shows it. The
// physical keyboard reaches the keypad through the front end; Ctrl+S (or Ctrl+Enter) saves
// once the keypad is down. The bar's menu holds the shake as an action.
Item {
    id: record

    property QtObject screen: null
    readonly property bool largeTitleOnScreen: table.largeTitleOnScreen
    readonly property bool keypadShown: (screen?.keyboardOnScreen ?? false) && visible

    // The bar's menu, while the shake would clear the entry.
    readonly property Menu menu: (screen?.shakeToClearAvailable ?? false) ? actions : null
    Menu {
        id: actions
        MenuItem {
            objectName: "shakeToClearAction"
            text: (record.screen?.shakeToClearTitle ?? "") + "  (" + (record.screen?.shakeToClearShortcut ?? "") + ")"
            onTriggered: record.screen.shakeToClear()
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
            color: appearance.secondaryText
            text: (record.screen?.shakeToClearTitle ?? "") + ": " + (record.screen?.shakeToClearShortcut ?? "")
        }
    }

    Shortcut {
        sequences: [StandardKey.Save, "Ctrl+Return", "Ctrl+Enter"]
        enabled: record.visible && !(record.screen?.keyboardOnScreen ?? true)
        onActivated: record.screen.save()
    }

    AmountKeypad {
        parent: record.Window.contentItem
        z: 100
        screen: record.screen
        shown: record.keypadShown
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The entry screen: its table, a line on the shake's shortcut under it, and the amount keypad,
// which slides up over the whole window (tab bar included, presentations excepted) while the
// screen shows it; a covered screen's keypad takes no clicks. The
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
        enabled: record.visible && !(record.screen?.keyboardOnScreen ?? true) && !(record.screen?.covered ?? true)
        onActivated: record.screen.save()
    }

    // Over the whole window, tab bar included, but under whatever is presented over this screen
    // (the save's or an import's overlay): the layer of the outermost view, or of the
    // presentation this screen is part of. Found once the screen is in the window.
    function keypadLayer() {
        let layer = null
        for (let item = record.parent; item; item = item.parent) {
            if (item.keypadLayer === undefined)
                continue
            layer = item.keypadLayer
            if (item.presentedView)
                break
        }
        return layer
    }

    AmountKeypad {
        parent: record.Window.window ? record.keypadLayer() : null
        screen: record.screen
        shown: record.keypadShown
        enabled: !(record.screen?.covered ?? true)
    }
}

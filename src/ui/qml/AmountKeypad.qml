import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// The amount keypad at the bottom of the entry screen, as wide as its readable column: every key
// on its grid slot, as the entry screen places it, coloured by its kind. It slides in and out
// with `shown`. A click never takes the keyboard focus from the rows behind; Tab reaches the
// keys (with a ring), and Space presses the one it is on.
Rectangle {
    id: keypad

    required property RecordScreenObject screen
    property bool shown: false
    readonly property var frames: screen && width > 0 && height > 0 ? screen.keyFrames(width, height) : []

    objectName: "amountKeypad"
    width: parent?.width ?? 0
    height: Math.round(Math.min((parent?.height ?? 0) * 0.55, width * 1.05))
    visible: shown || slide.running
    color: Appearance.keypadBackground

    // Slides when it is shown or hidden; a size change puts it in place at once.
    NumberAnimation on y {
        id: slide
        running: false
        duration: 250
        easing.type: Easing.OutCubic
    }
    function restY() {
        const bottom = parent?.height ?? 0
        return shown ? bottom - height : bottom
    }
    function settle(animated) {
        slide.stop()
        if (animated) {
            slide.from = y
            slide.to = restY()
            slide.start()
        } else {
            y = restY()
        }
    }
    onShownChanged: settle(true)
    onHeightChanged: settle(false)
    onParentChanged: settle(false)
    Connections {
        target: keypad.parent
        function onHeightChanged() { keypad.settle(false) }
    }

    // Presses between the keys stay on the keypad.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    Repeater {
        model: keypad.screen?.keys ?? []

        AbstractButton {
            id: key

            required property var modelData
            required property int index
            readonly property string kind: modelData.kind
            readonly property var frame: keypad.frames[index]
            readonly property color baseColor: kind === "digit" ? Appearance.keypadDigitKey
                                              : kind === "sign" ? Appearance.keypadSignKey
                                              : Appearance.keypadOtherKey

            objectName: "keypadKey"
            text: modelData.title
            focusPolicy: Qt.TabFocus
            Accessible.role: Accessible.Button
            // On whole pixels, so every one-point gap between keys shows.
            x: Math.round(frame?.x ?? 0)
            y: Math.round(frame?.y ?? 0)
            width: Math.round((frame?.x ?? 0) + (frame?.width ?? 0)) - x
            height: Math.round((frame?.y ?? 0) + (frame?.height ?? 0)) - y
            Accessible.name: kind === "backspace" ? Texts.text("Window", "backspace") : kind === "hide" ? Texts.text("Window", "hideKeypad")
                           : kind === "sign" ? (keypad.screen?.signPositive ? Texts.text("Window", "signIncome") : Texts.text("Window", "signExpense"))
                           : text
            FocusRing {}
            onClicked: keypad.screen.pressKeypadKey(index)

            background: Rectangle {
                radius: 0
                color: key.down ? (Appearance.dark ? Qt.lighter(key.baseColor, 1.35) : Qt.darker(key.baseColor, 1.2))
                                : key.baseColor
            }

            contentItem: Item {
                Label {
                    anchors.centerIn: parent
                    visible: key.text !== ""
                    text: key.text
                    font.pixelSize: Math.min(28, key.height * 0.5)
                }
                TintedIcon {
                    anchors.centerIn: parent
                    visible: key.modelData.icon !== ""
                    name: key.modelData.icon
                    size: 26
                    color: keypad.Material.foreground
                }
                // The sign: a ring and a minus or plus inside, in the sign's colour.
                Rectangle {
                    objectName: "signKey"
                    readonly property bool positive: keypad.screen?.signPositive ?? false
                    anchors.centerIn: parent
                    visible: key.kind === "sign"
                    width: Math.min(34, key.height * 0.7)
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: keypad.screen?.signTint ?? "transparent"
                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width * 0.5
                        height: 3
                        radius: 1.5
                        color: keypad.screen?.signTint ?? "transparent"
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        visible: parent.positive
                        width: 3
                        height: parent.width * 0.5
                        radius: 1.5
                        color: keypad.screen?.signTint ?? "transparent"
                    }
                }
            }
        }
    }
}

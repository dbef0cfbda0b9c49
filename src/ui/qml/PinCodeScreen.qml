import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// The PIN screen: its title, a row of dots (those typed filled) and a keypad of round keys, each
// key and dot on its grid slot as the screen places them. It covers what lies under it and takes
// every press. Digits and Backspace come from the keyboard too (the front end hands key presses
// to the screen in front); Tab reaches the keys, Space presses the one it is on. A refused entry
// shakes the dots.
Rectangle {
    id: page

    required property PinCodeScreenObject screen

    objectName: "pinCodeScreen"
    color: Material.background
    // The keyboard comes here when the screen shows, so digits and Backspace reach it.
    focus: true
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()
    Accessible.role: Accessible.Pane
    Accessible.name: screen?.title ?? ""

    // Presses beside the keys stay here.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    readonly property real keypadWidth: Math.min(300, width * 0.8, (height - 160) / 1.36)

    Column {
        anchors.centerIn: parent
        spacing: 28

        Label {
            objectName: "pinCodeTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(page.width - 32, 420)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.screen?.title ?? ""
            font.pixelSize: 20
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            id: dots
            objectName: "pinCodeDots"
            readonly property int count: page.screen?.dotCount ?? 0
            readonly property int filled: page.screen?.filledDotCount ?? 0
            readonly property var frames: page.screen && width > 0 ? page.screen.dotFrames(width, height) : []
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.max(1, count * 14 + Math.max(0, count - 1) * 11)
            height: 14
            Accessible.role: Accessible.Indicator
            Accessible.name: Texts.format("Window", "digitsEntered", [filled, count])

            Repeater {
                model: dots.count
                Rectangle {
                    required property int index
                    readonly property var frame: dots.frames[index]
                    readonly property bool isFilled: index < dots.filled
                    objectName: isFilled ? "pinCodeDotFilled" : "pinCodeDot"
                    x: (frame?.x ?? 0) + shake.offset
                    y: frame?.y ?? 0
                    width: frame?.width ?? 0
                    height: width
                    radius: width / 2
                    color: isFilled ? page.Material.foreground : "transparent"
                    border.width: 1.5
                    border.color: page.Material.foreground
                }
            }

            // A refused entry: the dots swing left and right and settle.
            QtObject {
                id: shake
                property real offset: 0
            }
            SequentialAnimation {
                id: shakeAnimation
                objectName: "pinCodeShake"
                NumberAnimation { target: shake; property: "offset"; to: -14; duration: 50 }
                NumberAnimation { target: shake; property: "offset"; to: 12; duration: 70 }
                NumberAnimation { target: shake; property: "offset"; to: -8; duration: 70 }
                NumberAnimation { target: shake; property: "offset"; to: 5; duration: 60 }
                NumberAnimation { target: shake; property: "offset"; to: 0; duration: 50 }
            }
            Connections {
                target: page.screen
                function onInputChanged() {
                    if ((page.screen?.rejectedEntryCount ?? 0) > dots.shownRejections) {
                        dots.shownRejections = page.screen.rejectedEntryCount
                        shakeAnimation.restart()
                    }
                }
            }
            property int shownRejections: 0
            Component.onCompleted: shownRejections = page.screen?.rejectedEntryCount ?? 0
        }

        // Why the PIN cannot be read, or how long until the next PIN is taken.
        Label {
            objectName: "pinCodeStatus"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(page.width - 32, 420)
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.screen?.statusText ?? ""
            font.pixelSize: 15
            color: Appearance.accent
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            id: keypad
            objectName: "pinCodeKeypad"
            anchors.horizontalCenter: parent.horizontalCenter
            width: page.keypadWidth
            height: Math.round(width * 1.36)
            readonly property var frames: page.screen && width > 0 && height > 0 ? page.screen.keyFrames(width, height) : []
            readonly property bool enabledNow: page.screen?.keypadEnabled ?? false

            Repeater {
                model: keypad.frames

                AbstractButton {
                    id: key

                    required property var modelData
                    readonly property string slotKind: modelData.kind
                    readonly property var corner: slotKind === "bottomLeft" ? page.screen?.bottomLeftKey
                                                : slotKind === "bottomRight" ? page.screen?.bottomRightKey
                                                : null
                    readonly property string cornerKind: corner?.kind ?? "none"

                    objectName: slotKind === "digit" ? "pinCodeDigit" + modelData.digit : "pinCode_" + slotKind
                    x: Math.round(modelData.x)
                    y: Math.round(modelData.y)
                    width: Math.round(modelData.width)
                    height: Math.round(modelData.height)
                    visible: slotKind === "digit" || cornerKind !== "none"
                    enabled: keypad.enabledNow && (slotKind === "digit" || (corner?.enabled ?? false))
                    focusPolicy: Qt.TabFocus
                    text: slotKind === "digit" ? String(modelData.digit) : (corner?.text ?? "")
                    Accessible.role: Accessible.Button
                    Accessible.name: slotKind === "digit" ? text : (corner?.name ?? "")
                    FocusRing { radius: width / 2 }

                    onClicked: {
                        if (slotKind === "digit")
                            page.screen.tapDigit(modelData.digit)
                        else if (slotKind === "bottomLeft")
                            page.screen.tapBottomLeftKey()
                        else
                            page.screen.tapBottomRightKey()
                    }

                    background: Rectangle {
                        radius: width / 2
                        visible: key.slotKind === "digit"
                        color: key.down ? (Appearance.dark ? Qt.lighter(Appearance.keypadDigitKey, 1.35)
                                                           : Qt.darker(Appearance.keypadDigitKey, 1.2))
                                        : Appearance.keypadDigitKey
                        opacity: key.enabled ? 1 : 0.6
                    }

                    contentItem: Item {
                        Label {
                            anchors.centerIn: parent
                            visible: key.cornerKind !== "image" && key.cornerKind !== "backspace"
                            text: key.text
                            font.pixelSize: key.slotKind === "digit" ? Math.min(30, key.height * 0.42) : 16
                            color: key.slotKind === "digit" ? page.Material.foreground : Appearance.accent
                            opacity: key.enabled ? 1 : 0.5
                        }
                        TintedIcon {
                            anchors.centerIn: parent
                            visible: key.cornerKind === "image" || key.cornerKind === "backspace"
                            name: key.corner?.icon ?? ""
                            size: 30
                            color: key.cornerKind === "image" ? Appearance.accent : page.Material.foreground
                            opacity: key.enabled ? 1 : 0.4
                        }
                    }
                }
            }
        }
    }
}

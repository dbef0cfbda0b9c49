import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The window of a start-up that failed: why the journal cannot be opened, what that means, and
// the ways on (restore the newest backup, try again, quit) in a centred readable column. Tab
// moves between the buttons, Enter or Space presses one, Escape and Ctrl+Q quit; while a
// restore runs nothing but its progress is on, and the window does not close.
ApplicationWindow {
    id: window
    objectName: "startupProblemWindow"
    minimumWidth: 320
    minimumHeight: 480
    title: "Purso"

    Material.theme: appearance.dark ? Material.Dark : Material.Light
    Material.accent: appearance.accent
    Material.primary: appearance.accent

    onClosing: (close) => {
        if (problem.working)
            close.accepted = false
        else
            problem.quit()
    }

    Shortcut {
        sequences: ["Escape", "Ctrl+Q"]
        enabled: !problem.working
        onActivated: problem.quit()
    }

    // The keyboard on the first way on that is there (again after a way failed or a restore ended).
    function focusFirstButton() {
        for (const button of [restoreButton, retryButton, quitButton]) {
            if (button.visible && button.enabled) {
                button.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }
    Component.onCompleted: Qt.callLater(focusFirstButton)
    Connections {
        target: problem
        function onChanged() {
            const item = window.activeFocusItem
            if (!item || !item.visible || !item.enabled)
                Qt.callLater(window.focusFirstButton)
        }
    }

    // A way on: the full column's width, pressed by Enter as by Space or a click. Drawn without
    // the style's ripple, which the software renderer paints in the wrong place.
    component WayButton: Button {
        id: control
        property bool prominent: false
        Layout.fillWidth: true
        font.capitalization: Font.MixedCase
        focusPolicy: Qt.StrongFocus
        Material.foreground: prominent ? "white" : appearance.accent
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        background: Rectangle {
            implicitHeight: 44
            radius: 6
            opacity: control.enabled ? 1 : 0.5
            color: control.prominent ? (control.down ? Qt.darker(appearance.accent, 1.2) : appearance.accent)
                                     : (control.down || control.hovered ? appearance.sectionBackground : "transparent")
            border.width: control.prominent ? 0 : 1
            border.color: appearance.separator
        }
        FocusRing { onAccent: control.prominent }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: column
            objectName: "problemColumn"
            // A readable column in the middle of a wide window.
            width: Math.min(appearance.readableWidth, scroller.availableWidth - 48)
            x: (scroller.availableWidth - width) / 2
            spacing: 14

            Item { Layout.preferredHeight: 32 }

            Label {
                objectName: "problemTitle"
                Layout.fillWidth: true
                text: problem.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 24
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Label {
                objectName: "problemMeaning"
                Layout.fillWidth: true
                text: problem.meaning
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 16
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // The store's own words, naming the file.
            Label {
                objectName: "problemReason"
                Layout.fillWidth: true
                text: problem.reason
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: appearance.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Label {
                objectName: "problemBackup"
                Layout.fillWidth: true
                visible: text.length > 0
                text: problem.backupText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Label {
                objectName: "problemOutcome"
                Layout.fillWidth: true
                visible: text.length > 0
                text: problem.outcome
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: appearance.destructive
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            ColumnLayout {
                Layout.fillWidth: true
                visible: problem.working
                spacing: 6
                Label {
                    Layout.fillWidth: true
                    text: problem.progressTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                ProgressBar {
                    objectName: "restoreProgress"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: problem.progress
                    Accessible.name: problem.progressTitle
                }
            }

            Item { Layout.preferredHeight: 4 }

            WayButton {
                id: restoreButton
                objectName: "restoreButton"
                visible: problem.canRestore
                prominent: true
                text: problem.restoreTitle
                onClicked: problem.restore()
            }
            WayButton {
                id: retryButton
                objectName: "retryButton"
                visible: problem.canRetry
                prominent: true
                text: problem.retryTitle
                onClicked: problem.retry()
            }
            WayButton {
                id: quitButton
                objectName: "quitButton"
                enabled: !problem.working
                text: problem.quitTitle
                onClicked: problem.quit()
            }

            Item { Layout.preferredHeight: 32 }
        }
    }
}

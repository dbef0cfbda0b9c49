import QtQuick
import Purso.Window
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

    Material.theme: Appearance.dark ? Material.Dark : Material.Light
    Material.accent: Appearance.accent
    Material.primary: Appearance.accent

    onClosing: (close) => {
        if (Problem.working)
            close.accepted = false
        else
            Problem.quit()
    }

    Shortcut {
        sequences: ["Escape", "Ctrl+Q"]
        enabled: !Problem.working
        onActivated: Problem.quit()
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
    Component.onCompleted: Qt.callLater(focusFirstButton) // qmllint disable type
    Connections {
        target: Problem
        function onChanged() {
            const item = window.activeFocusItem
            if (!item || !item.visible || !item.enabled)
                Qt.callLater(window.focusFirstButton) // qmllint disable type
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
        Material.foreground: prominent ? "white" : Appearance.accent
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        background: Rectangle {
            implicitHeight: 44
            radius: 6
            opacity: control.enabled ? 1 : 0.5
            color: control.prominent ? (control.down ? Qt.darker(Appearance.accent, 1.2) : Appearance.accent)
                                     : (control.down || control.hovered ? Appearance.sectionBackground : "transparent")
            border.width: control.prominent ? 0 : 1
            border.color: Appearance.separator
        }
        FocusRing { overAccent: control.prominent }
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
            width: Math.min(Appearance.readableWidth, scroller.availableWidth - 48)
            x: (scroller.availableWidth - width) / 2
            spacing: 14

            Item { Layout.preferredHeight: 32 }

            Label {
                objectName: "problemTitle"
                Layout.fillWidth: true
                text: Problem.title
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
                text: Problem.meaning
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
                text: Problem.reason
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Appearance.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Label {
                objectName: "problemBackup"
                Layout.fillWidth: true
                visible: text.length > 0
                text: Problem.backupText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Label {
                objectName: "problemOutcome"
                Layout.fillWidth: true
                visible: text.length > 0
                text: Problem.outcome
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Appearance.destructive
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            ColumnLayout {
                Layout.fillWidth: true
                visible: Problem.working
                spacing: 6
                Label {
                    Layout.fillWidth: true
                    text: Problem.progressTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }
                ProgressBar {
                    objectName: "restoreProgress"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: Problem.progress
                    Accessible.name: Problem.progressTitle
                }
            }

            Item { Layout.preferredHeight: 4 }

            WayButton {
                id: restoreButton
                objectName: "restoreButton"
                visible: Problem.canRestore
                prominent: true
                text: Problem.restoreTitle
                onClicked: Problem.restore()
            }
            WayButton {
                id: retryButton
                objectName: "retryButton"
                visible: Problem.canRetry
                prominent: true
                text: Problem.retryTitle
                onClicked: Problem.retry()
            }
            WayButton {
                id: quitButton
                objectName: "quitButton"
                enabled: !Problem.working
                text: Problem.quitTitle
                onClicked: Problem.quit()
            }

            Item { Layout.preferredHeight: 32 }
        }
    }
}

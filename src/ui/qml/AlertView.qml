import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// An alert: a modal dialog with the message and the buttons in their order and styles. Enter
// stands for the default button and Escape for the cancel button (the screen says which, an
// alert's only button being both); Enter or Space on a focused button takes that one. Nothing
// else closes it.
Item {
    id: alert

    required property AlertScreenObject screen
    readonly property bool largeTitleOnScreen: false
    readonly property bool opened: dialog.opened
    readonly property var actions: screen?.actions ?? []
    // Two buttons side by side; more stacked, as their titles are long.
    readonly property bool stacked: actions.length > 2
    // From the window, not the dialog: a wrapped message measured by the dialog's own width
    // makes a binding loop on the dialog's height.
    readonly property real dialogWidth: Math.min(width - 48, 340)

    objectName: "alertView"

    Dialog {
        id: dialog
        objectName: "alertDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: alert.dialogWidth
        modal: true
        focus: true
        // The window's own veil: the style's is a light grey over the dark Appearance.
        Overlay.modal: Rectangle {
            objectName: "modalVeil"
            color: Appearance.modalVeil
        }
        // Under another presentation the dialog steps back until that one has gone.
        readonly property bool covered: alert.screen?.covered ?? false
        enabled: !covered
        opacity: covered ? 0 : 1
        background: Rectangle {
            radius: 14
            color: alert.Material.dialogColor
            border.width: 1
            border.color: Appearance.separator
        }
        title: alert.screen?.title ?? ""
        header: Label {
            objectName: "alertTitle"
            text: dialog.title
            visible: text.length > 0
            leftPadding: 24
            rightPadding: 24
            topPadding: 22
            font.pixelSize: 17
            font.bold: true
            wrapMode: Text.Wrap
        }
        // Escape is the keys' handler's below, as Enter is.
        closePolicy: Popup.NoAutoClose
        // The answer goes to the screen once the dialog has closed: the screen then takes the
        // alert away, and a popup destroyed while open keeps the next press for itself.
        property int answer: -1
        onRejected: {
            if (answer < 0)
                answer = alert.screen?.cancelIndex ?? -1
        }
        onClosed: {
            if (answer >= 0)
                alert.screen?.tapAction(answer)
        }
        function take(index) {
            if (index < 0 || covered || answer >= 0 || !opened)
                return
            answer = index
            close()
        }

        Label {
            objectName: "alertMessage"
            width: alert.dialogWidth - dialog.leftPadding - dialog.rightPadding
            text: alert.screen?.message ?? ""
            wrapMode: Text.Wrap
            visible: text.length > 0
            color: Appearance.secondaryText
        }

        footer: Item {
            implicitHeight: buttons.implicitHeight + 16
            // Holds the keyboard when the dialog opens; a focused button's unused keys come here.
            focus: true
            Keys.onReturnPressed: dialog.take(alert.screen?.defaultIndex ?? -1)
            Keys.onEnterPressed: dialog.take(alert.screen?.defaultIndex ?? -1)
            Keys.onEscapePressed: dialog.take(alert.screen?.cancelIndex ?? -1)

            GridLayout {
                id: buttons
                anchors {
                    top: parent.top
                    right: parent.right
                    rightMargin: 8
                    left: alert.stacked ? parent.left : undefined
                    leftMargin: 8
                }
                columns: alert.stacked ? 1 : Math.max(1, alert.actions.length)
                columnSpacing: 4
                rowSpacing: 0

                Repeater {
                    model: alert.actions
                    Button {
                        required property var modelData
                        required property int index
                        objectName: "alertAction"
                        Layout.fillWidth: alert.stacked
                        flat: true
                        text: modelData.title
                        font.bold: modelData.style === "cancel"
                        font.capitalization: Font.MixedCase
                        Material.foreground: modelData.style === "destructive" ? Appearance.destructive : Appearance.accent
                        Accessible.name: text
                        FocusRing {}
                        Keys.onReturnPressed: dialog.take(index)
                        Keys.onEnterPressed: dialog.take(index)
                        onClicked: dialog.take(index)
                    }
                }
            }
        }

        Component.onCompleted: open()
    }

    // Taken away by the application while open (its question held back at the lock): the modal
    // dialog closes before it goes, so it keeps no press and no grab of the window for itself.
    Component.onDestruction: {
        dialog.answer = -1
        // At once, without its exit transition, which would outlive the dialog.
        dialog.exit = null
        if (dialog.visible) dialog.close()
    }
}

import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// The note screen (a multi-line field in the note size; Ctrl+Enter is done) and the name screen
// (one line; Enter is done); Escape goes back. The field takes the keyboard each time the screen
// comes into view.
Page {
    id: page

    required property TextInputScreenObject screen
    readonly property bool largeTitleOnScreen: false
    readonly property bool multiline: screen?.multiline ?? false
    function takeFocus() {
        if (multiline)
            noteLoader.item?.takeFocus()
        else
            nameField.forceActiveFocus()
    }
    onVisibleChanged: if (visible) takeFocus()

    TextField {
        id: nameField
        objectName: "nameField"
        visible: !page.multiline
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        font.pixelSize: 17
        Accessible.name: page.screen?.title ?? ""
        Component.onCompleted: {
            if (!page.multiline) {
                text = page.screen?.text ?? ""
                if (page.visible) forceActiveFocus()
            }
        }
        onTextEdited: page.screen.setText(text)
        onAccepted: page.screen.tapRightButton()
        Keys.onEscapePressed: page.screen.goBack()
    }

    Loader {
        id: noteLoader
        anchors { fill: parent; margins: 8 }
        active: page.multiline
        sourceComponent: ScrollView {
            function takeFocus() { note.forceActiveFocus() }

            TextArea {
                id: note
                objectName: "noteField"
                wrapMode: TextEdit.Wrap
                font.pixelSize: (page.screen?.fontSize ?? 0) > 0 ? page.screen.fontSize : 16
                background: null
                Accessible.name: page.screen?.title ?? ""
                property bool ready: false
                Component.onCompleted: {
                    text = page.screen?.text ?? ""
                    cursorPosition = length
                    ready = true
                    if (page.visible) forceActiveFocus()
                }
                onTextChanged: if (ready) page.screen.setText(text)
                Keys.onEscapePressed: page.screen.goBack()
                Keys.onPressed: (event) => {
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                            && (event.modifiers & Qt.ControlModifier)) {
                        event.accepted = true
                        page.screen.tapRightButton()
                    }
                }
            }
        }
    }
}

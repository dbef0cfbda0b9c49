import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// The application's one window: the window's root screen, and whatever it presents over it.
// The front end gives it its size and place (the last ones, or a desktop size in the middle of
// the screen) and shows it. The window's own shortcuts act only while no presentation is in
// front (WindowCommands.commandsEnabled) and the shortcuts sheet is closed.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    minimumWidth: 320
    minimumHeight: 480
    title: "Purso"

    Material.theme: Appearance.dark ? Material.Dark : Material.Light
    Material.accent: Appearance.accent
    Material.primary: Appearance.accent

    readonly property bool commandsEnabled: WindowCommands.commandsEnabled && !shortcutsSheet.visible && !fileSaveHost.asking

    ScreenView {
        id: rootView
        anchors.fill: parent
        screen: FrontEnd.rootScreen as ScreenObject
    }

    // The device shake: the screen in front answers it (the entry screen clears a new entry).
    Shortcut {
        sequence: FrontEnd.shakeShortcut
        context: Qt.ApplicationShortcut
        onActivated: FrontEnd.shake()
    }

    // Ctrl+1 to Ctrl+4: the tabs; Ctrl+Tab and Ctrl+Shift+Tab: the next and previous one.
    Shortcut {
        sequences: ["Ctrl+1"]
        enabled: window.commandsEnabled
        onActivated: WindowCommands.selectTab(0)
    }
    Shortcut {
        sequences: ["Ctrl+2"]
        enabled: window.commandsEnabled
        onActivated: WindowCommands.selectTab(1)
    }
    Shortcut {
        sequences: ["Ctrl+3"]
        enabled: window.commandsEnabled
        onActivated: WindowCommands.selectTab(2)
    }
    Shortcut {
        sequences: ["Ctrl+4"]
        enabled: window.commandsEnabled
        onActivated: WindowCommands.selectTab(3)
    }
    Shortcut {
        sequences: ["Ctrl+Tab"]
        enabled: window.commandsEnabled
        onActivated: WindowCommands.stepTab(1)
    }
    Shortcut {
        // X11 reports Shift+Tab as Backtab.
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Shift+Backtab", "Ctrl+Backtab"]
        enabled: window.commandsEnabled
        onActivated: WindowCommands.stepTab(-1)
    }
    Shortcut {
        sequences: ["Ctrl+N"]
        enabled: window.commandsEnabled
        onActivated: WindowCommands.newEntry()
    }
    // The journal's search, from any tab; a screen with a search field of its own takes Ctrl+F
    // itself (TableScreen's Find).
    Shortcut {
        sequences: ["Ctrl+F"]
        enabled: window.commandsEnabled && !WindowCommands.searchInFront
        onActivated: WindowCommands.findInJournal()
    }
    // The journal's latest change back, and the change taken back last again, from any tab; a
    // text field with the keyboard takes them for its own text first.
    Shortcut {
        sequences: ["Ctrl+Z"]
        enabled: window.commandsEnabled
        onActivated: WindowCommands.undo()
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Z", "Ctrl+Y"]
        enabled: window.commandsEnabled
        onActivated: WindowCommands.redo()
    }
    Connections {
        target: WindowCommands
        // After the tab has come and taken the keyboard for its rows.
        function onJournalSearchRequested() { Qt.callLater(window.focusJournalSearch) } // qmllint disable type
        function onShortcutsRequested() { window.showShortcuts() }
    }
    function focusJournalSearch() { rootView.focusSearch() }
    Shortcut {
        // Ctrl+Q, whatever the platform's Quit says (none on some desktops).
        sequences: ["Ctrl+Q"]
        enabled: WindowCommands.quitEnabled && !shortcutsSheet.visible && !fileSaveHost.asking
        onActivated: WindowCommands.quit()
    }
    Shortcut {
        sequences: ["F1"]
        enabled: window.commandsEnabled
        onActivated: WindowCommands.showShortcuts()
    }

    // Every shortcut of the window, from F1 or a bar's menu.
    function showShortcuts() {
        if (WindowCommands.commandsEnabled && !shortcutsSheet.visible)
            shortcutsSheet.open()
    }

    Dialog {
        id: shortcutsSheet
        objectName: "shortcutsSheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(window.width - 32, 560)
        height: Math.min(window.height - 32, implicitHeight)
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        // The window's own veil: the style's is a light grey over the dark Appearance.
        Overlay.modal: Rectangle {
            objectName: "modalVeil"
            color: Appearance.modalVeil
        }
        title: Texts.text("Window", "keyboardShortcuts")
        // The keyboard goes back to the screen it came from.
        onClosed: Qt.callLater(rootView.takeKeyboardBack) // qmllint disable type
        onOpened: closeButton.forceActiveFocus()
        background: Rectangle {
            radius: 14
            color: shortcutsSheet.Material.dialogColor
            border.width: 1
            border.color: Appearance.separator
        }
        header: Label {
            text: shortcutsSheet.title
            leftPadding: 24
            rightPadding: 24
            topPadding: 22
            bottomPadding: 4
            font.pixelSize: 20
            font.bold: true
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        // Sections of [keys, what they do]; what the keys are is each screen's (README's
        // keyboard paragraph says the same).
        readonly property var sections: [
            { title: Texts.text("Window", "sectionWindow"), rows: [
                ["Ctrl+1 … Ctrl+4", Texts.text("Window", "shortcutTabs")],
                ["Ctrl+Tab, Ctrl+Shift+Tab", Texts.text("Window", "shortcutNextTab")],
                ["Ctrl+N", Texts.text("Window", "shortcutNewEntry")],
                ["Ctrl+F", Texts.text("Window", "shortcutFind")],
                ["Ctrl+Z", Texts.text("Undo", "shortcutUndo")],
                ["Ctrl+Shift+Z", Texts.text("Undo", "shortcutRedo")],
                ["Tab, Shift+Tab", Texts.text("Window", "shortcutMoveFocus")],
                ["F1", Texts.text("Window", "shortcutThisList")],
                ["Ctrl+Q", Texts.text("Window", "shortcutQuit")] ] },
            { title: Texts.text("Window", "sectionLists"), rows: [
                [Texts.text("Window", "keysUpDown"), Texts.text("Window", "shortcutRows")],
                [Texts.text("Window", "keysEnterSpace"), Texts.text("Window", "shortcutChooseRow")],
                [Texts.text("Window", "keysTyping"), Texts.text("Window", "shortcutTyping")],
                ["Delete", Texts.text("Window", "shortcutDeleteRow")],
                [Texts.text("Window", "keysRowMenu"), Texts.text("Window", "shortcutRowMenu")],
                ["Escape", Texts.text("Window", "shortcutLeaveList")],
                [Texts.text("Window", "keysAltLeft"), Texts.text("Window", "back")] ] },
            { title: Texts.text("Window", "sectionEntry"), rows: [
                ["0 … 9", Texts.text("Window", "shortcutTypeAmount")],
                [". ,  + − * /", Texts.text("Window", "shortcutOperations")],
                ["Backspace", Texts.text("Window", "shortcutDeleteSymbol")],
                ["Enter, Escape", Texts.text("Window", "shortcutHideKeypad")],
                ["F9", Texts.text("Window", "shortcutChangeSign")],
                ["Ctrl+S, Ctrl+Enter", Texts.text("Window", "shortcutSaveEntry")],
                [FrontEnd.shakeShortcut, Texts.text("Window", "shortcutShake")] ] },
            { title: Texts.text("Window", "sectionDateNoteName"), rows: [
                [Texts.text("Window", "keysLeftRight"), Texts.text("Window", "shortcutDay")],
                [Texts.text("Window", "keysPageUpDown"), Texts.text("Window", "shortcutMonth")],
                [Texts.text("Window", "keysMouseWheel"), Texts.text("Window", "shortcutWheel")],
                ["Enter", Texts.text("Window", "shortcutDoneDateName")],
                ["Ctrl+Enter", Texts.text("Window", "shortcutDoneNote")],
                ["Escape", Texts.text("Window", "back")] ] },
            { title: Texts.text("Window", "sectionIntroduction"), rows: [
                [Texts.text("Window", "keysLeftRight"), Texts.text("Window", "shortcutPage")],
                ["Enter", Texts.text("Window", "shortcutStart")] ] }
        ]

        // Held by a property of its own rather than written into contentItem: the ids inside
        // would make the deferred contentItem immediate anyway.
        contentItem: shortcutsContent
        readonly property ScrollView shortcutsContent: ScrollView {
            id: scroller
            clip: true
            contentWidth: availableWidth
            implicitHeight: list.implicitHeight
            Column {
                id: list
                width: scroller.availableWidth
                spacing: 4
                Repeater {
                    model: shortcutsSheet.sections
                    Column {
                        id: section
                        required property var modelData
                        width: list.width
                        spacing: 2
                        Label {
                            objectName: "shortcutsSection"
                            topPadding: 8
                            text: section.modelData.title
                            font.bold: true
                            color: Appearance.accent
                        }
                        Repeater {
                            model: section.modelData.rows
                            RowLayout {
                                id: shortcutRow
                                required property var modelData
                                objectName: "shortcutRow"
                                width: list.width
                                spacing: 12
                                Label {
                                    Layout.preferredWidth: Math.round(list.width * 0.42)
                                    text: shortcutRow.modelData[0]
                                    font.family: "monospace"
                                    wrapMode: Text.Wrap
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: shortcutRow.modelData[1]
                                    wrapMode: Text.Wrap
                                    color: Appearance.secondaryText
                                }
                            }
                        }
                    }
                }
            }
        }

        footer: DialogButtonBox {
            background: null
            Button {
                id: closeButton
                objectName: "shortcutsClose"
                text: Texts.text("Window", "close")
                flat: true
                font.capitalization: Font.MixedCase
                focusPolicy: Qt.StrongFocus
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
                Material.foreground: Appearance.accent
                FocusRing {}
            }
        }
    }

    // After a change: what happened, with its Undo (or, once undone, Redo), at the foot of the
    // window over the screens, for the bar's time (the application's timer hides it). It is
    // hidden while a question is in front, which takes all input.
    Rectangle {
        id: undoBar
        objectName: "undoBar"
        readonly property UndoBar bar: FrontEnd.undoBar
        visible: bar.shown && WindowCommands.commandsEnabled
        width: Math.min(window.width - 24, Appearance.readableWidth)
        height: undoRow.implicitHeight + 16
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 72 }
        radius: 8
        color: Appearance.dark ? "#3a3a3c" : "#323232"
        border.width: 1
        border.color: Appearance.separator
        Accessible.role: Accessible.AlertMessage
        Accessible.name: Texts.text("Undo", "barName") + ": " + bar.text
        RowLayout {
            id: undoRow
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 4 }
            spacing: 4
            Label {
                objectName: "undoBarText"
                Layout.fillWidth: true
                text: undoBar.bar.text
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Button {
                objectName: "undoBarAction"
                visible: undoBar.bar.actionTitle !== ""
                text: undoBar.bar.actionTitle
                flat: true
                font.bold: true
                font.capitalization: Font.MixedCase
                focusPolicy: Qt.StrongFocus
                Material.foreground: Appearance.dark ? Appearance.accent : "#8ab4f8"
                Accessible.name: text
                FocusRing {}
                Keys.onReturnPressed: undoBar.bar.act()
                Keys.onEnterPressed: undoBar.bar.act()
                onClicked: undoBar.bar.act()
            }
            ToolButton {
                objectName: "undoBarClose"
                text: "✕"
                focusPolicy: Qt.StrongFocus
                Material.foreground: "white"
                Accessible.name: Texts.text("Undo", "dismiss")
                FocusRing {}
                Keys.onReturnPressed: undoBar.bar.dismiss()
                Keys.onEnterPressed: undoBar.bar.dismiss()
                onClicked: undoBar.bar.dismiss()
            }
        }
    }

    // "Save as": where the application asks for a file to save to.
    FileSaveHost {
        id: fileSaveHost
        port: FrontEnd.fileSaveDialog
    }

    // A file dropped anywhere on the window is handed to the application.
    DropArea {
        anchors.fill: parent
        onEntered: (drag) => { drag.accepted = drag.hasUrls }
        onDropped: (drop) => {
            if (!drop.hasUrls)
                return
            drop.accept(Qt.CopyAction)
            FrontEnd.openUrls(drop.urls)
        }
    }
}

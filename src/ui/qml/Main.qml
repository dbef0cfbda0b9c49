import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The application's one window: the window's root screen, and whatever it presents over it.
// The front end gives it its size and place (the last ones, or a desktop size in the middle of
// the screen) and shows it. The window's own shortcuts act only while no presentation is in
// front (frontEnd.commandsEnabled) and the shortcuts sheet is closed.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    minimumWidth: 320
    minimumHeight: 480
    title: "Purso"

    Material.theme: appearance.dark ? Material.Dark : Material.Light
    Material.accent: appearance.accent
    Material.primary: appearance.accent

    readonly property bool commandsEnabled: frontEnd.commandsEnabled && !shortcutsSheet.visible && !fileSaveHost.asking

    ScreenView {
        id: rootView
        anchors.fill: parent
        screen: frontEnd.rootScreen
    }

    // The device shake: the screen in front answers it (the entry screen clears a new entry).
    Shortcut {
        sequence: frontEnd.shakeShortcut
        context: Qt.ApplicationShortcut
        onActivated: frontEnd.shake()
    }

    // Ctrl+1 to Ctrl+4: the tabs; Ctrl+Tab and Ctrl+Shift+Tab: the next and previous one.
    Shortcut {
        sequences: ["Ctrl+1"]
        enabled: window.commandsEnabled
        onActivated: frontEnd.selectTab(0)
    }
    Shortcut {
        sequences: ["Ctrl+2"]
        enabled: window.commandsEnabled
        onActivated: frontEnd.selectTab(1)
    }
    Shortcut {
        sequences: ["Ctrl+3"]
        enabled: window.commandsEnabled
        onActivated: frontEnd.selectTab(2)
    }
    Shortcut {
        sequences: ["Ctrl+4"]
        enabled: window.commandsEnabled
        onActivated: frontEnd.selectTab(3)
    }
    Shortcut {
        sequences: ["Ctrl+Tab"]
        enabled: window.commandsEnabled
        onActivated: frontEnd.stepTab(1)
    }
    Shortcut {
        // X11 reports Shift+Tab as Backtab.
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Shift+Backtab", "Ctrl+Backtab"]
        enabled: window.commandsEnabled
        onActivated: frontEnd.stepTab(-1)
    }
    Shortcut {
        sequences: ["Ctrl+N"]
        enabled: window.commandsEnabled
        onActivated: frontEnd.newEntry()
    }
    // The journal's search, from any tab; a screen with a search field of its own takes Ctrl+F
    // itself (TableScreen's Find).
    Shortcut {
        sequences: [StandardKey.Find]
        enabled: window.commandsEnabled && !frontEnd.searchInFront
        onActivated: frontEnd.findInJournal()
    }
    Connections {
        target: frontEnd
        // After the tab has come and taken the keyboard for its rows.
        function onJournalSearchRequested() { Qt.callLater(window.focusJournalSearch) }
        function onShortcutsRequested() { window.showShortcuts() }
    }
    function focusJournalSearch() { rootView.focusSearch() }
    Shortcut {
        // Ctrl+Q, whatever the platform's Quit says (none on some desktops).
        sequences: ["Ctrl+Q"]
        enabled: frontEnd.quitEnabled && !shortcutsSheet.visible && !fileSaveHost.asking
        onActivated: frontEnd.quit()
    }
    Shortcut {
        sequences: ["F1"]
        enabled: window.commandsEnabled
        onActivated: frontEnd.showShortcuts()
    }

    // Every shortcut of the window, from F1 or a bar's menu.
    function showShortcuts() {
        if (frontEnd.commandsEnabled && !shortcutsSheet.visible)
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
        // The window's own veil: the style's is a light grey over the dark appearance.
        Overlay.modal: Rectangle {
            objectName: "modalVeil"
            color: appearance.modalVeil
        }
        title: texts.text("Window", "keyboardShortcuts")
        // The keyboard goes back to the screen it came from.
        onClosed: Qt.callLater(rootView.takeKeyboardBack)
        onOpened: closeButton.forceActiveFocus()
        background: Rectangle {
            radius: 14
            color: shortcutsSheet.Material.dialogColor
            border.width: 1
            border.color: appearance.separator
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
            { title: texts.text("Window", "sectionWindow"), rows: [
                ["Ctrl+1 … Ctrl+4", texts.text("Window", "shortcutTabs")],
                ["Ctrl+Tab, Ctrl+Shift+Tab", texts.text("Window", "shortcutNextTab")],
                ["Ctrl+N", texts.text("Window", "shortcutNewEntry")],
                ["Ctrl+F", texts.text("Window", "shortcutFind")],
                ["Tab, Shift+Tab", texts.text("Window", "shortcutMoveFocus")],
                ["F1", texts.text("Window", "shortcutThisList")],
                ["Ctrl+Q", texts.text("Window", "shortcutQuit")] ] },
            { title: texts.text("Window", "sectionLists"), rows: [
                [texts.text("Window", "keysUpDown"), texts.text("Window", "shortcutRows")],
                [texts.text("Window", "keysEnterSpace"), texts.text("Window", "shortcutChooseRow")],
                [texts.text("Window", "keysTyping"), texts.text("Window", "shortcutTyping")],
                ["Delete", texts.text("Window", "shortcutDeleteRow")],
                [texts.text("Window", "keysRowMenu"), texts.text("Window", "shortcutRowMenu")],
                ["Escape", texts.text("Window", "shortcutLeaveList")],
                [texts.text("Window", "keysAltLeft"), texts.text("Window", "back")] ] },
            { title: texts.text("Window", "sectionEntry"), rows: [
                ["0 … 9", texts.text("Window", "shortcutTypeAmount")],
                [". ,  + − * /", texts.text("Window", "shortcutOperations")],
                ["Backspace", texts.text("Window", "shortcutDeleteSymbol")],
                ["Enter, Escape", texts.text("Window", "shortcutHideKeypad")],
                ["F9", texts.text("Window", "shortcutChangeSign")],
                ["Ctrl+S, Ctrl+Enter", texts.text("Window", "shortcutSaveEntry")],
                [frontEnd.shakeShortcut, texts.text("Window", "shortcutShake")] ] },
            { title: texts.text("Window", "sectionDateNoteName"), rows: [
                [texts.text("Window", "keysLeftRight"), texts.text("Window", "shortcutDay")],
                [texts.text("Window", "keysPageUpDown"), texts.text("Window", "shortcutMonth")],
                [texts.text("Window", "keysMouseWheel"), texts.text("Window", "shortcutWheel")],
                ["Enter", texts.text("Window", "shortcutDoneDateName")],
                ["Ctrl+Enter", texts.text("Window", "shortcutDoneNote")],
                ["Escape", texts.text("Window", "back")] ] },
            { title: texts.text("Window", "sectionIntroduction"), rows: [
                [texts.text("Window", "keysLeftRight"), texts.text("Window", "shortcutPage")],
                ["Enter", texts.text("Window", "shortcutStart")] ] }
        ]

        contentItem: ScrollView {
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
                        required property var modelData
                        width: list.width
                        spacing: 2
                        Label {
                            objectName: "shortcutsSection"
                            topPadding: 8
                            text: modelData.title
                            font.bold: true
                            color: appearance.accent
                        }
                        Repeater {
                            model: modelData.rows
                            RowLayout {
                                required property var modelData
                                objectName: "shortcutRow"
                                width: list.width
                                spacing: 12
                                Label {
                                    Layout.preferredWidth: Math.round(list.width * 0.42)
                                    text: modelData[0]
                                    font.family: "monospace"
                                    wrapMode: Text.Wrap
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: modelData[1]
                                    wrapMode: Text.Wrap
                                    color: appearance.secondaryText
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
                text: texts.text("Window", "close")
                flat: true
                font.capitalization: Font.MixedCase
                focusPolicy: Qt.StrongFocus
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                Material.foreground: appearance.accent
                FocusRing {}
            }
        }
    }

    // "Save as": where the application asks for a file to save to.
    FileSaveHost {
        id: fileSaveHost
        port: fileSaveDialog
    }

    // A file dropped anywhere on the window is handed to the application.
    DropArea {
        anchors.fill: parent
        onEntered: (drag) => { drag.accepted = drag.hasUrls }
        onDropped: (drop) => {
            if (!drop.hasUrls)
                return
            drop.accept(Qt.CopyAction)
            frontEnd.openUrls(drop.urls)
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The application's one window: the window's root screen, and whatever it presents over it.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 390
    height: 780
    minimumWidth: 320
    minimumHeight: 480
    visible: true
    title: "Purso"

    Material.theme: appearance.dark ? Material.Dark : Material.Light
    Material.accent: appearance.accent
    Material.primary: appearance.accent

    ScreenView {
        anchors.fill: parent
        screen: frontEnd.rootScreen
    }

    // The device shake: the screen in front answers it (the entry screen clears a new entry).
    Shortcut {
        sequence: frontEnd.shakeShortcut
        context: Qt.ApplicationShortcut
        onActivated: frontEnd.shake()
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

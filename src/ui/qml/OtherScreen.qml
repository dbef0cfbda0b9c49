import QtQuick
import Purso.Window
import QtQuick.Controls

// A kind of screen this front end does not draw yet: its title only.
Page {
    id: other
    required property ScreenObject screen
    readonly property bool largeTitleOnScreen: false

    Label {
        anchors.centerIn: parent
        text: other.screen?.title ?? ""
        font.pixelSize: 17
    }
}

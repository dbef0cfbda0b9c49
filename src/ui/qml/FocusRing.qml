import QtQuick
import Purso.Window
import QtQuick.Templates as T

// The ring round a control that the keyboard reached with Tab or Shift+Tab (its visualFocus),
// inside its edges so that no clipping list or neighbour hides it; in the accent colour, or in
// the text colour on a control filled with the accent.
Rectangle {
    property Item control: parent
    // On a control filled with the accent colour.
    property bool overAccent: false

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: 2
    z: 100
    visible: (control as T.Control)?.visualFocus ?? false
    color: "transparent"
    radius: 6
    border.width: 2
    border.color: overAccent ? (Appearance.dark ? "black" : "white") : Appearance.accent
}

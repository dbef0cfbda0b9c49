import QtQuick
import Purso.Window

// The ring round a control that the keyboard reached with Tab or Shift+Tab (its visualFocus),
// inside its edges so that no clipping list or neighbour hides it; in the accent colour, or in
// the text colour on a control filled with the accent.
Rectangle {
    property Item control: parent
    property bool onAccent: false

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: 2
    z: 100
    visible: !!control && !!control.visualFocus
    color: "transparent"
    radius: 6
    border.width: 2
    border.color: onAccent ? (Appearance.dark ? "black" : "white") : Appearance.accent
}

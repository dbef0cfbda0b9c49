import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material

// The progress overlay over the whole window: a spinner, then a ring filling with the fraction
// done, then a check mark or a cross. It takes every input while it is up.
Rectangle {
    id: overlay

    required property ProgressScreenObject screen
    readonly property bool largeTitleOnScreen: false
    readonly property string phase: screen?.state ?? "activity"

    objectName: "progressOverlay"
    color: Qt.rgba(0, 0, 0, 0.25)
    opacity: 0
    Accessible.role: Accessible.ProgressBar
    Accessible.name: Texts.text("Window", "inProgress")
    // Every key stops here: nothing under the overlay sees the keyboard.
    Keys.onPressed: (event) => { event.accepted = true }
    Keys.onShortcutOverride: (event) => { event.accepted = true }
    Component.onCompleted: {
        opacity = 1
        forceActiveFocus()
    }
    Behavior on opacity { NumberAnimation { duration: 200 } }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: (wheel) => { wheel.accepted = true }
    }

    Rectangle {
        id: box
        anchors.centerIn: parent
        width: 140
        height: 140
        radius: 18
        color: Appearance.overlayBox

        BusyIndicator {
            objectName: "spinner"
            anchors.centerIn: parent
            visible: overlay.phase === "activity"
            running: visible
            width: 64
            height: 64
        }

        Canvas {
            id: ring
            objectName: "ring"
            anchors.fill: parent
            visible: overlay.phase === "progress"
            readonly property double fraction: overlay.screen?.progress ?? 0
            readonly property color track: Appearance.separator
            readonly property color fill: Appearance.accent
            onFractionChanged: requestPaint()
            onVisibleChanged: requestPaint()
            onTrackChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                if (!overlay.screen)
                    return
                const g = overlay.screen.ring(width, height)
                ctx.lineWidth = 6
                ctx.lineCap = "round"
                ctx.strokeStyle = track
                ctx.beginPath()
                ctx.arc(g.centerX, g.centerY, g.radius, 0, 2 * Math.PI, false)
                ctx.stroke()
                if (g.endAngle > g.startAngle) {
                    ctx.strokeStyle = fill
                    ctx.beginPath()
                    ctx.arc(g.centerX, g.centerY, g.radius, g.startAngle, g.endAngle, false)
                    ctx.stroke()
                }
            }
        }

        TintedIcon {
            id: mark
            objectName: overlay.phase === "success" ? "successMark" : "failureMark"
            anchors.centerIn: parent
            visible: overlay.phase === "success" || overlay.phase === "failure"
            file: overlay.phase === "failure" ? "purso/images/mark-failure.svg" : "purso/images/mark-success.svg"
            size: 72
            color: overlay.phase === "failure" ? Appearance.destructive : Appearance.accent
            scale: visible ? 1 : 0.6
            Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutBack } }
        }
    }
}

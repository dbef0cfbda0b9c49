import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// The date screen: day, month and year wheels or a month calendar, as the settings say, centred
// on the page; for an entry's date the Today and Yesterday shortcuts sit above, halfway between
// the page's top and the picker. Keys: Left and Right move a day, Page Up and Page Down a month,
// Enter is done, Escape goes back. The mouse wheel turns the wheel under the pointer, a notch a
// step.
Page {
    id: page

    required property DatePickerScreenObject screen
    readonly property bool largeTitleOnScreen: false
    readonly property int year: screen?.year ?? 2001
    readonly property int month: screen?.month ?? 1
    readonly property int day: screen?.day ?? 1

    // Catches the mouse wheel over a date wheel (Tumbler takes none) and says how many steps it
    // turned: one a notch (120 eighths of a degree, summed for touchpads that send less),
    // negative upwards, the earlier value, as the wheel's face turns. Presses and drags go on
    // to the wheel.
    component WheelTurning: MouseArea {
        signal turned(int steps)
        property real pending: 0
        anchors.fill: parent
        z: 1
        acceptedButtons: Qt.NoButton
        onWheel: (event) => {
            const delta = event.angleDelta.y !== 0 ? event.angleDelta.y : event.pixelDelta.y * 8
            pending += event.inverted ? -delta : delta
            const steps = pending > 0 ? Math.floor(pending / 120) : Math.ceil(pending / 120)
            if (steps !== 0) {
                pending -= steps * 120
                turned(-steps)
            }
            event.accepted = true
        }
    }

    function daysIn(y, m) { return new Date(y, m, 0).getDate() }
    // Moves the picked day by days or months, as JavaScript's calendar counts them.
    function step(days, months) {
        const target = new Date(year, month - 1 + months, 1)
        const dayOfMonth = Math.min(day, daysIn(target.getFullYear(), target.getMonth() + 1))
        target.setDate(dayOfMonth + days)
        screen.pickDay(target.getFullYear(), target.getMonth() + 1, target.getDate())
    }

    focus: true
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()
    Keys.onLeftPressed: step(-1, 0)
    Keys.onRightPressed: step(1, 0)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_PageUp) { step(0, -1); event.accepted = true }
        else if (event.key === Qt.Key_PageDown) { step(0, 1); event.accepted = true }
    }
    Keys.onEscapePressed: screen.goBack()
    Keys.onReturnPressed: screen.tapRightButton()
    Keys.onEnterPressed: screen.tapRightButton()

    // Two segments in one frame; the one that matches the picked day is filled.
    Rectangle {
        id: shortcuts
        objectName: "dateShortcuts"
        visible: page.screen?.showsShortcuts ?? false
        width: Math.round(page.width * 0.7)
        height: 32
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.round(picker.y / 2 - height / 2)
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Appearance.accent
        clip: true

        Row {
            anchors.fill: parent
            Repeater {
                model: [page.screen?.todayTitle ?? "", page.screen?.yesterdayTitle ?? ""]
                AbstractButton {
                    id: segment
                    required property string modelData
                    required property int index
                    readonly property bool selected: (page.screen?.selectedShortcut ?? 0) === index + 1
                    objectName: "dateShortcut"
                    width: shortcuts.width / 2
                    height: shortcuts.height
                    text: modelData
                    focusPolicy: Qt.TabFocus
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: text
                    Accessible.checkable: true
                    Accessible.checked: selected
                    onClicked: page.screen.selectShortcut(index + 1)
                    background: Rectangle {
                        color: segment.selected ? Appearance.accent
                             : segment.down ? Appearance.searchBackground : "transparent"
                        Rectangle {
                            visible: segment.index === 1
                            width: 1
                            height: parent.height
                            color: Appearance.accent
                        }
                    }
                    contentItem: Label {
                        text: segment.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 15
                        color: segment.selected ? "white" : Appearance.accent
                    }
                    FocusRing { overAccent: segment.selected }
                }
            }
        }
    }

    Loader {
        id: picker
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: page.screen?.calendar ? calendar : wheels
    }

    Component {
        id: wheels

        Item {
            id: wheelRow
            objectName: "dateWheels"
            implicitHeight: 216
            // The wheels show the picked day and report where the user leaves them.
            function picked() {
                const y = yearWheel.first + yearWheel.currentIndex
                const m = monthWheel.currentIndex + 1
                page.screen.pickDay(y, m, Math.min(dayWheel.currentIndex + 1, page.daysIn(y, m)))
            }
            // A wheel turned by steps (the mouse wheel, Up and Down): the day goes round within
            // its month, the month within the year; the year stops at the wheel's ends.
            function turn(wheel, steps) {
                let y = page.year
                let m = page.month
                let d = page.day
                if (wheel === dayWheel) {
                    const days = page.daysIn(y, m)
                    d = ((d - 1 + steps) % days + days) % days + 1
                } else if (wheel === monthWheel) {
                    m = ((m - 1 + steps) % 12 + 12) % 12 + 1
                } else {
                    y = Math.max(yearWheel.first, Math.min(yearWheel.first + yearWheel.count - 1, y + steps))
                }
                page.screen.pickDay(y, m, Math.min(d, page.daysIn(y, m)))
            }

            RowLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 360)
                height: parent.height
                spacing: 0

                Tumbler {
                    id: dayWheel
                    objectName: "dayWheel"
                    Accessible.name: Texts.text("Window", "day")
                    focusPolicy: Qt.TabFocus
                    WheelTurning { onTurned: (steps) => wheelRow.turn(dayWheel, steps) }
                    Keys.onUpPressed: wheelRow.turn(dayWheel, -1)
                    Keys.onDownPressed: wheelRow.turn(dayWheel, 1)
                    FocusRing {}
                    Layout.preferredWidth: 1
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visibleItemCount: 5
                    // Always 31: a model that changed with the month would move the wheel. A day
                    // past the month's end picks its last day.
                    model: 31
                    currentIndex: page.day - 1
                    delegate: wheelLabel
                    onMovingChanged: if (!moving) wheelRow.picked()
                }
                Tumbler {
                    id: monthWheel
                    objectName: "monthWheel"
                    Accessible.name: Texts.text("Window", "month")
                    focusPolicy: Qt.TabFocus
                    WheelTurning { onTurned: (steps) => wheelRow.turn(monthWheel, steps) }
                    Keys.onUpPressed: wheelRow.turn(monthWheel, -1)
                    Keys.onDownPressed: wheelRow.turn(monthWheel, 1)
                    FocusRing {}
                    Layout.preferredWidth: 3
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visibleItemCount: 5
                    model: 12
                    currentIndex: page.month - 1
                    delegate: wheelLabel
                    onMovingChanged: if (!moving) wheelRow.picked()
                }
                Tumbler {
                    id: yearWheel
                    objectName: "yearWheel"
                    Accessible.name: Texts.text("Window", "year")
                    focusPolicy: Qt.TabFocus
                    WheelTurning { onTurned: (steps) => wheelRow.turn(yearWheel, steps) }
                    Keys.onUpPressed: wheelRow.turn(yearWheel, -1)
                    Keys.onDownPressed: wheelRow.turn(yearWheel, 1)
                    FocusRing {}
                    // 1900 to 2100, and any stored year outside.
                    readonly property int first: Math.min(1900, page.year)
                    Layout.preferredWidth: 2
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visibleItemCount: 5
                    wrap: false
                    model: Math.max(2100, page.year) - first + 1
                    currentIndex: page.year - first
                    delegate: wheelLabel
                    onMovingChanged: if (!moving) wheelRow.picked()
                }
            }

            Component {
                id: wheelLabel
                Label {
                    required property int index
                    readonly property T.Tumbler wheel: Tumbler.tumbler
                    text: wheel === monthWheel ? Qt.locale().standaloneMonthName(index, Locale.LongFormat)
                        : wheel === yearWheel ? String(yearWheel.first + index) : String(index + 1)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 21
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
                }
            }
        }
    }

    Component {
        id: calendar

        ColumnLayout {
            id: month
            objectName: "dateCalendar"
            spacing: 4
            // The month on show: the picked day's, until the arrows page away from it.
            property int shownYear: page.year
            property int shownMonth: page.month
            Connections {
                target: page.screen
                function onPickedChanged() {
                    month.shownYear = page.year
                    month.shownMonth = page.month
                }
            }
            function page_(months) {
                const d = new Date(shownYear, shownMonth - 1 + months, 1)
                shownYear = d.getFullYear()
                shownMonth = d.getMonth() + 1
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Label {
                    objectName: "calendarMonth"
                    Layout.fillWidth: true
                    text: Qt.locale().standaloneMonthName(month.shownMonth - 1, Locale.LongFormat) + " " + month.shownYear
                    font.pixelSize: 17
                    font.bold: true
                }
                ToolButton {
                    objectName: "previousMonth"
                    Accessible.name: Texts.text("Window", "previousMonth")
                    icon.name: "go-previous"
                    icon.color: Appearance.accent
                    focusPolicy: Qt.TabFocus
                    FocusRing {}
                    onClicked: month.page_(-1)
                }
                ToolButton {
                    objectName: "nextMonth"
                    Accessible.name: Texts.text("Window", "nextMonth")
                    icon.name: "go-next"
                    icon.color: Appearance.accent
                    focusPolicy: Qt.TabFocus
                    FocusRing {}
                    onClicked: month.page_(1)
                }
            }

            DayOfWeekRow {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                delegate: Label {
                    required property string shortName
                    text: shortName.toUpperCase()
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 12
                    color: Appearance.secondaryText
                }
            }

            MonthGrid {
                id: grid
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                Layout.preferredHeight: 6 * 44
                year: month.shownYear
                month: month.shownMonth - 1
                delegate: Item {
                    id: dayCell
                    required property int day
                    required property int month
                    required property int year
                    required property bool today
                    readonly property bool picked: year === page.year && month + 1 === page.month && day === page.day
                    readonly property bool inMonth: month === grid.month
                    objectName: "calendarDay"
                    implicitHeight: 44
                    Accessible.role: Accessible.Button
                    Accessible.name: new Date(year, month, day).toLocaleDateString(Qt.locale(), Locale.LongFormat)

                    // The cell's own year, month and day: the grid's date for a click is a
                    // midnight in UTC, which the local calendar reads as the day before west of
                    // Greenwich.
                    TapHandler {
                        onTapped: page.screen.pickDay(dayCell.year, dayCell.month + 1, dayCell.day)
                    }

                    Rectangle {
                        anchors.centerIn: parent
                        width: 38
                        height: 38
                        radius: 19
                        color: dayCell.picked ? Appearance.accent : "transparent"
                    }
                    Label {
                        anchors.centerIn: parent
                        text: dayCell.day
                        font.pixelSize: 19
                        font.bold: dayCell.picked || dayCell.today
                        color: dayCell.picked ? "white" : dayCell.today ? Appearance.accent
                             : dayCell.inMonth ? page.Material.foreground : Appearance.tertiaryText
                    }
                }
            }
        }
    }
}

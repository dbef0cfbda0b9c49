import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// One row of a table as its cell describes it, under its section's header when it starts the
// section. Rows that can be deleted swipe to the left (mouse or touch) to show the delete button;
// a right click opens the row's menu. A title or subtitle of several lines shows its first two,
// and the row grows to hold them. Screen readers read the row by its visible texts. A cell with
// slices is a pie chart with its legend instead (PieChartCell). Bars lie under the row's texts,
// inside the row (its highlight covers them), each on a track that takes the cell's part of the
// content width, from where the bar starts.
Column {
    id: cell

    required property int index
    required property string title
    required property real titleSize
    required property bool titleBold
    required property var titleColor
    required property var subtitle
    required property real subtitleSize
    required property bool subtitleBold
    required property var subtitleColor
    required property var valueText
    required property real valueSize
    required property bool valueBold
    required property var valueColor
    required property string accessory
    required property string accessoryIcon
    required property var bars
    required property real barTrack
    required property var slices
    required property bool selectable
    required property bool deletable
    required property var actionTitle
    required property real rowHeight
    required property var sectionTitle
    required property bool firstInSection
    // A switch at the row's end (true or false), or undefined: none.
    required property var switchValue
    // One of a list of choices: checked while its accessory is the checkmark.
    required property bool checkable
    // What a screen reader says for the row, when the screen says it (undefined: its texts).
    required property var accessibleName

    required property TableScreenObject tableScreen
    property real listWidth: 0
    // The row the keyboard is on, while the list has the keyboard: it wears a focus ring.
    readonly property bool keyboardCurrent: ListView.isCurrentItem && (ListView.view?.keyboardActive ?? false)
    // What a screen reader says for the row: the screen's name for it, or its texts in the order
    // they are shown.
    readonly property string spokenText: String(accessibleName ?? shownTexts()).replace(/\n/g, " ")

    // The row's texts that show, in their order, joined by commas.
    function shownTexts() {
        let joined = ""
        for (const text of [title, subtitle ?? "", valueText ?? ""]) {
            if (text !== "")
                joined += (joined === "" ? "" : ", ") + text
        }
        return joined
    }

    // The row's pie chart, when it is one: the list hands it Left, Right, Enter and Space.
    readonly property Item chart: slices.length > 0 ? rowLoader.item : null

    signal menuRequested(int row, Item item, real x, real y)

    // A text of several lines on at most two: its first line, then the rest run together (cut
    // short with an ellipsis where it is too long).
    function twoLines(text) {
        const end = text.indexOf("\n")
        return end < 0 ? text : text.slice(0, end) + "\n" + text.slice(end + 1).replace(/\s*\n\s*/g, " ")
    }

    function renewWhenAtRest() {
        const row = rowLoader.item as SwipeDelegate
        if (row && row.swipe.rightItem && !row.pressed && row.swipe.position === 0)
            Qt.callLater(rowLoader.reload) // qmllint disable type
    }

    objectName: "row"
    width: listWidth

    Rectangle {
        objectName: "sectionHeader"
        visible: cell.sectionTitle !== undefined
        width: cell.width
        height: visible ? header.implicitHeight : 0
        color: Appearance.sectionBackground
        Accessible.role: Accessible.Heading
        Accessible.name: header.text
        Accessible.ignored: !visible

        Label {
            id: header
            width: parent.width
            leftPadding: 16
            rightPadding: 16
            topPadding: 6
            bottomPadding: 6
            text: cell.sectionTitle ?? ""
            font.pixelSize: 13
            font.bold: true
            color: Appearance.secondaryText
            elide: Text.ElideRight
        }
    }

    // A row whose swipe has come back to rest is made anew: in Qt 6.4 a SwipeDelegate that has
    // made its delete button recurses without end on a press over that button's place while
    // closed (the stack overflows), so no row stays in that state.
    Loader {
        id: rowLoader
        width: cell.width
        sourceComponent: cell.slices.length > 0 ? pieComponent : rowComponent

        function reload() {
            const row = item as SwipeDelegate
            if (!row || row.pressed || row.swipe.position !== 0)
                return
            active = false
            active = true
        }

        Connections {
            target: cell.tableScreen
            function onCloseSwipe() { rowLoader.item?.swipe?.close() }
        }

        // The right button opens the row's menu. Beside the row rather than in it: the row
        // takes any button's press for its tap.
        MouseArea {
            anchors.fill: parent
            z: 1
            acceptedButtons: Qt.RightButton
            onClicked: (mouse) => cell.menuRequested(cell.index, rowLoader.item, mouse.x, mouse.y)
        }
    }

    Component {
        id: pieComponent

        PieChartCell {
            width: cell.width
            slices: cell.slices
            row: cell.index
            tableScreen: cell.tableScreen
            rowHeight: cell.rowHeight
            chartName: cell.sectionTitle ?? cell.title
            marked: cell.keyboardCurrent && (cell.ListView.view?.activeFocus ?? false)
        }
    }

    Component {
        id: rowComponent

        SwipeDelegate {
            id: row
            objectName: "rowSwipe"
            width: cell.width
            // The cell's height, or more when its texts need it (a note of several lines).
            height: Math.max(cell.rowHeight > 0 ? cell.rowHeight : 44, implicitContentHeight + topPadding + bottomPadding)
            clip: true
            leftPadding: 16
            rightPadding: 12
            topPadding: 6
            // The bars' strips, under the texts.
            bottomPadding: 6 + cell.bars.length * 8
            swipe.enabled: cell.deletable
            swipe.onPositionChanged: cell.renewWhenAtRest()
            onPressedChanged: cell.renewWhenAtRest()
            highlighted: cell.index === (cell.tableScreen?.highlightedRow ?? -1)
                || cell.keyboardCurrent
            hoverEnabled: cell.selectable
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.ListItem
            // A choice row is heard checkable, checked as its checkmark shows (a tap asks the
            // screen, which moves the checkmark).
            Accessible.checkable: cell.checkable
            Accessible.checked: cell.accessory === "checkmark"
            Accessible.name: cell.spokenText
            Accessible.selectable: cell.selectable
            Accessible.selected: highlighted
            onClicked: {
                if (cell.selectable)
                    cell.tableScreen.select(cell.index)
            }

            contentItem: RowLayout {
                spacing: 8

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        Layout.fillWidth: true
                        text: cell.twoLines(cell.title)
                        font.pixelSize: cell.titleSize
                        font.bold: cell.titleBold
                        color: cell.titleColor ?? row.Material.foreground
                        elide: Text.ElideRight
                        maximumLineCount: 2
                    }
                    Label {
                        objectName: "subtitle"
                        Layout.fillWidth: true
                        visible: cell.subtitle !== undefined
                        text: cell.twoLines(cell.subtitle ?? "")
                        font.pixelSize: cell.subtitleSize
                        font.bold: cell.subtitleBold
                        color: cell.subtitleColor ?? Appearance.secondaryText
                        elide: Text.ElideRight
                        maximumLineCount: 2
                    }
                }

                Label {
                    objectName: "valueText"
                    visible: cell.valueText !== undefined
                    text: cell.valueText ?? ""
                    font.pixelSize: cell.valueSize
                    font.bold: cell.valueBold
                    color: cell.valueColor ?? row.Material.foreground
                }

                // Tab reaches it and Space turns it, as a tap on the row does; the screen then
                // shows the row anew with the setting's new state.
                Switch {
                    objectName: "rowSwitch"
                    visible: cell.switchValue !== undefined
                    checked: cell.switchValue === true
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: cell.title
                    Accessible.checkable: true
                    Accessible.checked: checked
                    onToggled: {
                        checked = Qt.binding(() => cell.switchValue === true)
                        if (cell.selectable)
                            cell.tableScreen.select(cell.index)
                    }
                }

                TintedIcon {
                    visible: cell.accessoryIcon !== ""
                    name: cell.accessoryIcon
                    color: cell.accessory === "checkmark" ? Appearance.accent : Appearance.tertiaryText
                }
            }

            swipe.right: Rectangle {
                id: deleteButton
                objectName: "deleteButton"
                anchors.right: parent.right
                width: deleteLabel.implicitWidth
                height: parent.height
                color: deleteButton.SwipeDelegate.pressed ? Qt.darker(Appearance.destructive, 1.15) : Appearance.destructive
                SwipeDelegate.onClicked: cell.tableScreen.commitDelete(cell.index)
                Accessible.role: Accessible.Button
                Accessible.name: deleteLabel.text
                Accessible.onPressAction: cell.tableScreen.commitDelete(cell.index)
                Component.onCompleted: FrontEnd.keepWith(deleteButton, row)

                Label {
                    id: deleteLabel
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 18
                    rightPadding: 18
                    text: FrontEnd.deleteTitle
                    color: "white"
                    font.pixelSize: 17
                }
            }

            // Each bar on a strip of its own, the last one above the separator.
            Column {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 1 }
                Repeater {
                    model: cell.bars
                    Item {
                        required property var modelData
                        readonly property real track: (cell.width - 32) * cell.barTrack
                        width: cell.width
                        height: 8
                        Rectangle {
                            objectName: "bar"
                            x: 16 + parent.track * parent.modelData.start
                            width: parent.track * parent.modelData.fraction
                            height: 4
                            radius: 2
                            color: parent.modelData.color
                        }
                    }
                }
            }

            Rectangle {
                anchors { left: parent.left; leftMargin: 16; right: parent.right; bottom: parent.bottom }
                height: 1
                color: Appearance.separator
            }

            Rectangle {
                objectName: "focusRing"
                anchors { fill: parent; margins: 1 }
                visible: cell.keyboardCurrent && (cell.ListView.view?.activeFocus ?? false)
                color: "transparent"
                radius: 4
                border.width: 2
                border.color: Appearance.accent
            }
        }
    }

}

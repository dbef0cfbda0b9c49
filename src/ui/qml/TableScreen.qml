import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// Every table screen: an optional large title and search field above the rows. The rows take
// the keyboard whenever the screen comes into view: Up and Down move through them, Enter or
// Space chooses one, Delete deletes it (asking where its swipe asks), the Menu key or Shift+F10
// opens its menu, Escape goes back. With a search field, typing a letter starts a search
// (Ctrl+F goes there too) and Down or Enter leaves it for the rows. Tab goes from the search
// field to its clear button and on to the rows. A right click on a row opens its menu too.
// On a row that is a pie chart, Left and Right go from slice to slice and Enter or Space taps
// the marked slice. Buttons the screen puts under the list follow the rows: Tab reaches them,
// Enter or Space presses them.
Page {
    id: table

    required property TableScreenObject screen
    readonly property bool showsLargeTitle: screen?.showsLargeTitle ?? false
    // The large title is on screen until the list scrolls it away; the bar shows the small one then.
    readonly property bool largeTitleOnScreen: showsLargeTitle
        && list.contentY - list.originY < (list.headerItem?.largeTitleHeight ?? 0) * 0.7
    // Drawn under the last row, for screens that add to the table (the entry screen).
    property Component rowsFooter: null
    // Whether Escape leaves the screen (not on the entry screen, where it would drop an edit).
    property bool escapeGoesBack: true
    readonly property bool takesInput: visible && !(screen?.covered ?? true)

    onVisibleChanged: if (visible) list.forceActiveFocus()
    Component.onCompleted: if (visible) list.forceActiveFocus()

    // Scrolls the search field into view (the large title with it) and gives it the keyboard;
    // false on screens without one. The window's Find shortcut calls it too.
    function focusSearch() {
        if (!takesInput || !(screen?.hasSearchBar ?? false) || !list.headerItem)
            return false
        rowMenu.close()
        list.positionViewAtBeginning()
        list.scrolledByUser = false
        list.headerItem.focusSearch()
        return true
    }

    // Opens the menu of a row (what its tap and its swipe offer) at a point of `item`.
    function openRowMenu(row, item, x, y) {
        const cell = list.itemAtIndex(row) as CellView
        if (!takesInput || !cell || !(cell.selectable || cell.deletable))
            return
        rowMenu.row = row
        rowMenu.canOpen = cell.selectable
        rowMenu.openTitle = cell.actionTitle || (table.screen?.openTitle ?? "")
        rowMenu.canDelete = cell.deletable
        // Placed on the screen, not the row: a row may be made anew while its menu is open.
        const at = item.mapToItem(table, x, y)
        // Outside the click that asked for it, so that the click's end does not take the
        // keyboard back from the menu.
        Qt.callLater(() => { if (table.takesInput) rowMenu.show(table, at.x, at.y) }) // qmllint disable type
    }

    Shortcut {
        sequences: ["Ctrl+F"]
        enabled: table.takesInput && (table.screen?.hasSearchBar ?? false)
        onActivated: table.focusSearch()
    }

    RowMenu {
        id: rowMenu
        deleteTitle: FrontEnd.deleteTitle
        onOpenChosen: (row) => table.screen.select(row)
        onDeleteChosen: (row) => table.screen.commitDelete(row)
        onClosed: if (table.takesInput) list.forceActiveFocus()
    }

    ListView {
        id: list
        objectName: "table"
        anchors.fill: parent
        clip: true
        model: table.screen?.cells ?? null
        boundsBehavior: Flickable.DragOverBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        // The current row shows only once the keyboard has moved it.
        property bool keyboardActive: false
        // Until the user scrolls the list (or the keyboard moves in it) it shows its top, the
        // large title and the search field, however the rows and the header come and grow.
        property bool scrolledByUser: false
        function keepTop() {
            if (!scrolledByUser)
                Qt.callLater(() => { if (!list.scrolledByUser) list.positionViewAtBeginning() }) // qmllint disable type
        }
        currentIndex: -1
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: false
        activeFocusOnTab: true
        Accessible.role: Accessible.List
        Accessible.name: table.screen?.title ?? ""
        Keys.onUpPressed: (event) => { list.moveCurrent(-1); event.accepted = true }
        Keys.onDownPressed: (event) => { list.moveCurrent(1); event.accepted = true }
        Keys.onLeftPressed: (event) => { event.accepted = list.stepSlice(-1, event) }
        Keys.onRightPressed: (event) => { event.accepted = list.stepSlice(1, event) }
        Keys.onReturnPressed: list.chooseCurrent()
        Keys.onEnterPressed: list.chooseCurrent()
        Keys.onSpacePressed: list.chooseCurrent()
        Keys.onEscapePressed: (event) => {
            event.accepted = table.escapeGoesBack
            if (table.escapeGoesBack)
                table.screen.goBack()
        }
        Keys.onDeletePressed: (event) => {
            const cell = list.keyboardActive ? list.currentItem : null
            event.accepted = !!cell
            if (cell && cell.deletable)
                table.screen.commitDelete(list.currentIndex)
        }
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                event.accepted = true
                list.openCurrentMenu()
                return
            }
            if (event.key !== Qt.Key_Space || !list.keyboardActive)
                list.typeIntoSearch(event)
        }
        // The row keeps its mark while its menu is open.
        onActiveFocusChanged: if (!activeFocus && !rowMenu.visible) keyboardActive = false
        onCountChanged: {
            if (currentIndex >= count)
                currentIndex = count - 1
            keepTop()
        }

        function moveCurrent(step) {
            if (count === 0)
                return
            if (!keyboardActive && currentIndex < 0)
                currentIndex = step > 0 ? 0 : count - 1
            else
                currentIndex = Math.max(0, Math.min(count - 1, currentIndex + step))
            keyboardActive = true
            scrolledByUser = true
            positionViewAtIndex(currentIndex, ListView.Contain)
        }
        // A printable key on the rows starts a search with it.
        function typeIntoSearch(event) {
            const modifiers = event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)
            if (!(table.screen?.hasSearchBar ?? false) || modifiers || event.text.length === 0
                    || event.text.charCodeAt(0) < 32 || event.text.charCodeAt(0) === 127 || !list.headerItem)
                return
            event.accepted = true
            list.headerItem.typeIntoSearch(event.text)
        }
        function openCurrentMenu() {
            if (!keyboardActive)
                moveCurrent(1)
            const cell = currentItem
            if (cell)
                table.openRowMenu(currentIndex, cell, 16, cell.height / 2)
        }
        function chooseCurrent() {
            if (!keyboardActive || currentIndex < 0)
                return
            const chart = currentItem?.chart ?? null
            if (chart)
                chart.tapCurrent()
            else
                table.screen.select(currentIndex)
        }
        // Left or Right on a pie chart's row moves its mark (onto the first row, when that is a
        // chart and the keyboard is on no row yet); false where there is no chart to move on.
        function stepSlice(step, event) {
            if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier | Qt.ShiftModifier))
                return false
            if (!keyboardActive && currentIndex < 0 && (itemAtIndex(0)?.chart ?? null))
                moveCurrent(1)
            const chart = keyboardActive ? (currentItem?.chart ?? null) : null
            if (!chart)
                return false
            chart.step(step)
            return true
        }

        header: Column {
            width: list.width
            readonly property real largeTitleHeight: largeTitle.visible ? largeTitle.height : 0
            function focusSearch() { search.forceActiveFocus() }
            function typeIntoSearch(text) {
                search.forceActiveFocus()
                search.insert(search.cursorPosition, text)
                table.screen.setSearchText(search.text)
            }
            bottomPadding: search.visible ? 8 : 0
            onHeightChanged: list.keepTop()

            // A heading for screen readers (a text item would insist on being plain text).
            Item {
                width: parent.width
                height: visible ? largeTitle.height : 0
                visible: table.showsLargeTitle
                Accessible.role: Accessible.Heading
                Accessible.name: largeTitle.text

                Label {
                    id: largeTitle
                    objectName: "largeTitle"
                    width: parent.width
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 2
                    bottomPadding: 8
                    text: table.screen?.title ?? ""
                    font.pixelSize: 34
                    font.bold: true
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
            }

            TextField {
                id: search
                objectName: "searchField"
                visible: table.screen?.hasSearchBar ?? false
                x: 16
                width: parent.width - 32 - (busyMark.visible ? busyMark.width + 8 : 0)
                height: 36
                leftPadding: 34
                rightPadding: clear.visible ? 34 : 10
                topPadding: 0
                bottomPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: 17
                placeholderText: table.screen?.searchPlaceholder || (table.screen?.searchTitle ?? "")
                inputMethodHints: Qt.ImhNoPredictiveText
                Accessible.role: Accessible.EditableText
                Accessible.name: placeholderText
                Accessible.searchEdit: true
                background: Rectangle {
                    radius: 10
                    color: Appearance.searchBackground
                    border.width: search.activeFocus ? 2 : 0
                    border.color: Appearance.accent
                }
                onTextEdited: table.screen.setSearchText(text)
                Keys.onDownPressed: { list.forceActiveFocus(); list.moveCurrent(1) }
                Keys.onEscapePressed: list.forceActiveFocus()
                Keys.onReturnPressed: { list.forceActiveFocus(); list.moveCurrent(1) }
                Component.onCompleted: text = table.screen?.searchText ?? ""

                TintedIcon {
                    anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                    name: "edit-find"
                    color: Appearance.secondaryText
                }
                ToolButton {
                    id: clear
                    objectName: "searchClear"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    visible: search.text.length > 0
                    width: 32
                    height: 32
                    padding: 0
                    icon.name: "edit-clear"
                    icon.width: 16
                    icon.height: 16
                    icon.color: Appearance.secondaryText
                    Accessible.name: table.screen?.clearSearchTitle ?? ""
                    onClicked: {
                        search.clear()
                        table.screen.setSearchText("")
                    }
                }
                // Beside the field while a search runs.
                BusyIndicator {
                    id: busyMark
                    objectName: "searchBusy"
                    visible: search.visible && (table.screen?.searching ?? false)
                    running: visible
                    anchors { left: parent.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
                    width: 28
                    height: 28
                    padding: 2
                    Accessible.name: table.screen?.searchingTitle ?? ""
                }
            }

        }

        footer: table.rowsFooter ?? footerButtons

        Component {
            id: footerButtons

            // The screen's buttons under its rows, side by side from the leading edge.
            Item {
                objectName: "footerButtons"
                width: list.width
                visible: (table.screen?.footerButtons ?? []).length > 0
                height: visible ? buttonRow.implicitHeight + 16 : 0

                Row {
                    id: buttonRow
                    x: 8
                    y: 8
                    spacing: 8

                    Repeater {
                        model: table.screen?.footerButtons ?? []

                        Button {
                            required property string modelData
                            required property int index
                            objectName: "footerButton"
                            text: modelData
                            flat: true
                            font.capitalization: Font.MixedCase
                            font.pixelSize: 17
                            Material.foreground: Appearance.accent
                            Accessible.name: text
                            FocusRing {}
                            // The list scrolls to its end to show the button the keyboard reached.
                            onActiveFocusChanged: if (activeFocus) {
                                list.scrolledByUser = true
                                list.positionViewAtEnd()
                            }
                            Keys.onReturnPressed: table.screen.pressFooterButton(index)
                            Keys.onEnterPressed: table.screen.pressFooterButton(index)
                            onClicked: table.screen.pressFooterButton(index)
                        }
                    }
                }
            }
        }

        delegate: CellView {
            tableScreen: table.screen
            listWidth: list.width
            onMenuRequested: (row, item, x, y) => table.openRowMenu(row, item, x, y)
        }

        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 180 }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: 180; easing.type: Easing.OutQuad }
        }

        onMovementStarted: {
            scrolledByUser = true
            if ((table.screen?.dismissesKeyboardOnDrag ?? true) && list.headerItem)
                list.forceActiveFocus()
        }
    }
}

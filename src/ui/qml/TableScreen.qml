import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts

// Every table screen: an optional large title and search field above the rows. The rows take
// the keyboard whenever the screen comes into view: Up and Down move through them, Enter or
// Space chooses one, Escape goes back. With a search field, typing a letter starts a search
// (Ctrl+F goes there too) and Down or Enter leaves it for the rows.
Page {
    id: table

    property QtObject screen: null
    readonly property bool showsLargeTitle: screen?.showsLargeTitle ?? false
    // The large title is on screen until the list scrolls it away; the bar shows the small one then.
    readonly property bool largeTitleOnScreen: showsLargeTitle
        && list.contentY - list.originY < (list.headerItem?.largeTitleHeight ?? 0) * 0.7
    // Drawn under the last row, for screens that add to the table (the entry screen).
    property Component rowsFooter: null
    // Whether Escape leaves the screen (not on the entry screen, where it would drop an edit).
    property bool escapeGoesBack: true

    onVisibleChanged: if (visible) list.forceActiveFocus()
    Component.onCompleted: if (visible) list.forceActiveFocus()

    Shortcut {
        sequences: [StandardKey.Find]
        enabled: table.visible && (table.screen?.hasSearchBar ?? false) && !(table.screen?.covered ?? true)
        onActivated: list.headerItem?.focusSearch()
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
        currentIndex: -1
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: false
        Keys.onUpPressed: (event) => { list.moveCurrent(-1); event.accepted = true }
        Keys.onDownPressed: (event) => { list.moveCurrent(1); event.accepted = true }
        Keys.onReturnPressed: list.chooseCurrent()
        Keys.onEnterPressed: list.chooseCurrent()
        Keys.onSpacePressed: list.chooseCurrent()
        Keys.onEscapePressed: (event) => {
            event.accepted = table.escapeGoesBack
            if (table.escapeGoesBack)
                table.screen.goBack()
        }
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_Space || !list.keyboardActive)
                list.typeIntoSearch(event)
        }
        onActiveFocusChanged: if (!activeFocus) keyboardActive = false
        onCountChanged: if (currentIndex >= count) currentIndex = count - 1

        function moveCurrent(step) {
            if (count === 0)
                return
            if (!keyboardActive && currentIndex < 0)
                currentIndex = step > 0 ? 0 : count - 1
            else
                currentIndex = Math.max(0, Math.min(count - 1, currentIndex + step))
            keyboardActive = true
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
        function chooseCurrent() {
            if (keyboardActive && currentIndex >= 0)
                table.screen.select(currentIndex)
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

            Label {
                id: largeTitle
                objectName: "largeTitle"
                visible: table.showsLargeTitle
                width: parent.width
                leftPadding: 16
                rightPadding: 16
                topPadding: 2
                bottomPadding: 8
                text: table.screen?.title ?? ""
                font.pixelSize: 34
                font.bold: true
                elide: Text.ElideRight
            }

            TextField {
                id: search
                objectName: "searchField"
                visible: table.screen?.hasSearchBar ?? false
                x: 16
                width: parent.width - 32
                height: 36
                leftPadding: 34
                rightPadding: clear.visible ? 34 : 10
                topPadding: 0
                bottomPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                font.pixelSize: 17
                placeholderText: table.screen?.searchPlaceholder ?? ""
                inputMethodHints: Qt.ImhNoPredictiveText
                background: Rectangle {
                    radius: 10
                    color: appearance.searchBackground
                }
                onTextEdited: table.screen.setSearchText(text)
                Keys.onDownPressed: { list.forceActiveFocus(); list.moveCurrent(1) }
                Keys.onEscapePressed: list.forceActiveFocus()
                Keys.onReturnPressed: { list.forceActiveFocus(); list.moveCurrent(1) }
                Component.onCompleted: text = table.screen?.searchText ?? ""

                IconImage {
                    anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                    name: "edit-find"
                    sourceSize: Qt.size(16, 16)
                    color: appearance.secondaryText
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
                    icon.color: appearance.secondaryText
                    onClicked: {
                        search.clear()
                        table.screen.setSearchText("")
                    }
                }
            }
        }

        footer: table.rowsFooter

        delegate: CellView {
            tableScreen: table.screen
            listWidth: list.width
        }

        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 180 }
        }
        displaced: Transition {
            NumberAnimation { property: "y"; duration: 180; easing.type: Easing.OutQuad }
        }

        onMovementStarted: {
            if ((table.screen?.dismissesKeyboardOnDrag ?? true) && list.headerItem)
                list.forceActiveFocus()
        }
    }
}

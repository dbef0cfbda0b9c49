import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// The tab bar: every tab's screen kept alive in a StackLayout, the bar at the bottom with each
// screen's tab item, its buttons over the readable column. The bar hides while the selected
// stack asks for it. Ctrl+1 to Ctrl+4 and Ctrl+Tab are the window's (Main.qml).
Item {
    id: tabs

    required property TabBarScreenObject screen
    readonly property var screens: screen?.tabs ?? []
    readonly property ScreenObject current: screens[screen?.selectedIndex ?? 0] ?? null
    readonly property bool largeTitleOnScreen: false

    StackLayout {
        id: pages
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bar.visible ? bar.top : parent.bottom }
        currentIndex: tabs.screen?.selectedIndex ?? 0
        // The selected tab's screen takes the keyboard.
        onCurrentIndexChanged: Qt.callLater(() => tabViews.itemAt(currentIndex)?.item?.forceActiveFocus()) // qmllint disable type

        // Screen views by URL: they hold tab bars, so naming their type here would be a cycle.
        Repeater {
            id: tabViews
            model: tabs.screens
            Loader {
                required property ScreenObject modelData
                source: "ScreenView.qml"
                onLoaded: item.screen = Qt.binding(() => modelData)
            }
        }
    }

    // The search field of the selected tab's screen, for the window's Find.
    function focusSearch() {
        return tabViews.itemAt(pages.currentIndex)?.item?.focusSearch() ?? false
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: bar.top; bottom: parent.bottom }
        visible: bar.visible
        color: tabs.Material.backgroundColor
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 1
            color: Appearance.separator
        }
    }

    TabBar {
        id: bar
        objectName: "tabBar"
        width: Math.min(parent.width, Appearance.readableWidth)
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
        position: TabBar.Footer
        visible: !(tabs.current?.hidesTabBar ?? false)
        Accessible.role: Accessible.PageTabList
        Accessible.name: Texts.text("Window", "tabs")
        currentIndex: tabs.screen?.selectedIndex ?? 0
        Material.elevation: 0
        // The selected tab shows in its colour; no sliding underline.
        contentItem: ListView {
            model: bar.contentModel
            currentIndex: bar.currentIndex
            spacing: bar.spacing
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            interactive: false
        }
        background: null

        Repeater {
            model: tabs.screens
            TabButton {
                required property ScreenObject modelData
                required property int index
                objectName: "tab"
                text: modelData.tabTitle
                icon.name: modelData.tabIcon
                display: AbstractButton.TextUnderIcon
                font.pixelSize: 11
                font.capitalization: Font.MixedCase
                focusPolicy: Qt.TabFocus
                Accessible.role: Accessible.PageTab
                Accessible.name: text
                onClicked: tabs.screen.select(index)
                FocusRing {}
            }
        }
    }
}

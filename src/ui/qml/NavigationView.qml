import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A navigation stack: a bar with the top screen's title, a back button while screens are
// stacked, and the screens in a StackView kept in step with the model.
Page {
    id: nav

    required property NavigationScreenObject screen
    readonly property var topView: stack.currentItem
    readonly property bool topLargeTitleOnScreen: topView?.largeTitleOnScreen ?? false
    readonly property ScreenObject topScreen: topView?.screen ?? null
    readonly property bool largeTitleOnScreen: false

    header: ToolBar {
        id: bar
        implicitHeight: 44
        Material.elevation: 0
        Accessible.role: Accessible.ToolBar
        Accessible.name: nav.topScreen?.title ?? ""
        background: Rectangle {
            color: nav.Material.backgroundColor
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: Appearance.separator
                opacity: nav.topLargeTitleOnScreen ? 0 : 1
            }
        }

        // The bar's buttons and title over the screens' readable column.
        Item {
            id: barColumn
            width: Math.min(parent.width, Appearance.readableWidth)
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter

            RowLayout {
                anchors.fill: parent
                spacing: 0

                ToolButton {
                    id: back
                    objectName: "backButton"
                    focusPolicy: Qt.TabFocus
                    visible: (nav.screen?.depth ?? 0) > 1
                    enabled: !(nav.screen?.covered ?? true)
                    icon.name: "go-previous"
                    icon.color: Appearance.accent
                    Accessible.name: Texts.text("Window", "back")
                    onClicked: nav.screen.popViewController()
                    FocusRing {}
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    id: menuButton
                    objectName: "menuButton"
                    enabled: !(nav.screen?.covered ?? true)
                    icon.name: "overflow-menu"
                    icon.color: Appearance.accent
                    focusPolicy: Qt.TabFocus
                    Accessible.name: Texts.text("Window", "menu")
                    onClicked: {
                        // The screen's own menu (which ends with the shortcuts), or the window's.
                        const menu = nav.topView?.menu ?? windowMenu
                        menu.parent = menuButton
                        menu.y = menuButton.height
                        menu.open()
                    }
                    FocusRing {}
                }
                ToolButton {
                    objectName: "rightBarButton"
                    readonly property string iconName: nav.topScreen?.rightButtonIcon ?? ""
                    readonly property string title: nav.topScreen?.rightButtonTitle ?? ""
                    visible: nav.topScreen?.hasRightButton ?? false
                    text: iconName === "" ? title : ""
                    icon.name: iconName
                    icon.color: Appearance.accent
                    Material.foreground: Appearance.accent
                    focusPolicy: Qt.TabFocus
                    // An icon-only button is named by its action.
                    Accessible.name: title !== "" ? title
                                   : iconName === "dialog-ok" ? Texts.text("Window", "done")
                                   : iconName === "list-add" ? Texts.text("Window", "add")
                                   : iconName === "dialog-cancel" ? Texts.text("Common", "cancel") : Texts.text("Window", "action")
                    onClicked: nav.topScreen.tapRightButton()
                    FocusRing {}
                }
            }

            Label {
                objectName: "barTitle"
                anchors.centerIn: parent
                width: parent.width - 2 * 64
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: nav.topScreen?.title ?? ""
                font.pixelSize: 17
                font.bold: true
                opacity: nav.topLargeTitleOnScreen ? 0 : 1
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
    }

    // Screens without a menu of their own: the bar's menu holds the window's shortcuts.
    FittedMenu {
        id: windowMenu
        objectName: "windowMenu"
        MenuItem {
            objectName: "shortcutsAction"
            text: Texts.text("Window", "keyboardShortcuts") + "  (F1)"
            onTriggered: WindowCommands.showShortcuts()
        }
    }

    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
    }

    // By URL: a screen view holds navigation views, so naming its type here would be a cycle.
    readonly property url page: Qt.resolvedUrl("ScreenView.qml")

    // Alt+Left, not the platform's whole Back set: on some desktops that holds Backspace, which
    // belongs to the amount keypad and to text fields.
    Shortcut {
        sequences: ["Alt+Left"]
        enabled: nav.visible && (nav.screen?.depth ?? 0) > 1 && !(nav.screen?.covered ?? true)
        onActivated: nav.screen.popViewController()
    }

    // The search field of the top screen (TableScreen's focusSearch), for the window's Find.
    function focusSearch() {
        return topView?.focusSearch() ?? false
    }

    // Brings the StackView to the model's stack: pops to the last screen both share, then
    // pushes what the model has above it.
    function sync() {
        const wanted = screen?.stack ?? []
        let common = 0
        while (common < stack.depth && common < wanted.length
               && stack.get(common, StackView.ForceLoad).screen === wanted[common])
            ++common
        if (common === stack.depth && common === wanted.length)
            return
        // The new top screen takes the keyboard (it keeps the item inside it that had it).
        Qt.callLater(() => { if (nav.visible) stack.currentItem?.forceActiveFocus() }) // qmllint disable type
        const animated = stack.depth > 0 && (screen?.lastChangeAnimated ?? false)
        if (common === 0) {
            stack.clear(StackView.Immediate)
        } else if (common < stack.depth) {
            stack.pop(stack.get(common - 1, StackView.ForceLoad),
                      animated && wanted.length === common ? StackView.PopTransition : StackView.Immediate)
        }
        if (wanted.length > common) {
            const items = []
            for (let i = common; i < wanted.length; ++i)
                items.push(page, { screen: wanted[i] })
            stack.push(items, animated ? StackView.PushTransition : StackView.Immediate)
        }
    }

    Connections {
        target: nav.screen
        function onStackChanged() { nav.sync() }
    }
    Component.onCompleted: sync()
}

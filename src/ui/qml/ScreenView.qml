import QtQuick
import Purso.Window

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// Draws one screen by its kind and, over it, the screen it presents (recursively). A focus
// scope: the stack gives the focus to the view it shows, and the screen inside keeps the item it
// gave the keyboard (the rows, a text field). A presentation takes the keyboard when it comes
// and gives it back to the screen under it when it goes. Between the screen and its
// presentations lies `keypadLayer`, where the entry screen puts its keypad: over its own rows,
// under anything presented.
//
// Every screen's content keeps a readable width: on a wide window the screens that show content
// (tables, the entry screen, the date, note and name screens, the introduction) stand in a
// centred column of at most Appearance.readableWidth, here, once for all of them. Containers
// (stacks, tabs) and what covers the window (alerts, the overlay) take the whole width.
FocusScope {
    id: view

    property ScreenObject screen: null
    // Whether this view shows a presented screen, which comes in with its transition.
    property bool presentedView: false
    readonly property bool largeTitleOnScreen: content.item?.largeTitleOnScreen ?? false
    // A screen's own menu for the bar (the entry screen's), or nothing.
    readonly property var menu: content.item?.menu ?? null
    readonly property string kind: screen?.kind ?? ""
    readonly property bool fullWidth: kind === "" || kind === "navigation" || kind === "tabBar"
                                      || kind === "alert" || kind === "progress" || kind === "pinCode"
    readonly property real contentWidth: fullWidth ? width : Math.min(width, Appearance.readableWidth)

    ScreenRetainer { screen: view.screen }

    readonly property Item keypadLayer: keypadArea

    // Beside the column, the screen's own backdrop where it has one (the introduction's colour).
    // A presented screen takes the presses beside its column too.
    Rectangle {
        anchors.fill: parent
        visible: !view.fullWidth && (content.item?.backdrop !== undefined || view.presentedView)
        color: content.item?.backdrop ?? "transparent"
        MouseArea {
            anchors.fill: parent
            enabled: view.presentedView
            acceptedButtons: Qt.AllButtons
        }
    }

    // Under the PIN screen nothing of this screen is drawn or offered to the accessibility bus:
    // a locked journal shows nothing and can be read by no one.
    readonly property bool underPinCode: (screen?.presented?.kind ?? "") === "pinCode"

    Loader {
        id: content
        objectName: "screenContent"
        visible: !view.underPinCode
        x: Math.round((view.width - width) / 2)
        width: view.contentWidth
        height: view.height
        focus: true
        sourceComponent: {
            switch (view.screen?.kind ?? "") {
            case "": return null
            case "table": return tableView
            case "navigation": return navigationView
            case "tabBar": return tabBarView
            case "alert": return alertView
            case "progress": return progressView
            case "onboarding": return onboardingView
            case "record": return recordView
            case "datePicker": return datePickerView
            case "noteInput":
            case "nameInput": return textInputView
            case "pinCode": return pinCodeView
            default: return otherView
            }
        }
    }

    Item {
        id: keypadArea
        visible: !view.underPinCode
        x: content.x
        width: content.width
        height: view.height
        z: 0.5
    }

    Loader {
        id: presented
        anchors.fill: parent
        z: 1
        active: !!view.screen?.presented
        source: "ScreenView.qml"
        onLoaded: {
            item.presentedView = true
            item.screen = Qt.binding(() => view.screen?.presented ?? null)
            item.comeIn()
        }
    }

    // The keyboard comes back to this screen once nothing is presented over it.
    Connections {
        target: view.screen
        function onPresentedChanged() {
            if (!view.screen.presented)
                Qt.callLater(view.takeKeyboardBack) // qmllint disable type
        }
    }
    // Puts the keyboard in the search field of the screen on show, through tabs and stacks;
    // false where it has none (TableScreen's focusSearch).
    function focusSearch() {
        const item = content.item
        if (!item)
            return false
        if (view.screen?.presented)
            return false
        if (typeof item.focusSearch === "function")
            return item.focusSearch()
        return false
    }
    function takeKeyboardBack() {
        if (view.visible && view.screen && !view.screen.presented && !view.screen.covered)
            content.forceActiveFocus()
    }

    // Covering screens slide up; alerts and overlays fade in on their own.
    NumberAnimation on y {
        id: coverIn
        running: false
        from: view.height
        to: 0
        duration: 250
        easing.type: Easing.OutCubic
    }
    function comeIn() {
        if (screen?.transition === "coverVertical")
            coverIn.start()
    }

    Component { id: tableView; TableScreen { screen: view.screen as TableScreenObject } }
    Component { id: navigationView; NavigationView { screen: view.screen as NavigationScreenObject } }
    Component { id: tabBarView; TabBarView { screen: view.screen as TabBarScreenObject } }
    Component { id: alertView; AlertView { screen: view.screen as AlertScreenObject } }
    Component { id: progressView; ProgressView { screen: view.screen as ProgressScreenObject } }
    Component { id: onboardingView; OnboardingView { screen: view.screen as OnboardingScreenObject } }
    Component { id: recordView; RecordScreen { screen: view.screen as RecordScreenObject } }
    Component { id: datePickerView; DatePickerScreen { screen: view.screen as DatePickerScreenObject } }
    Component { id: textInputView; TextInputScreen { screen: view.screen as TextInputScreenObject } }
    Component { id: otherView; OtherScreen { screen: view.screen } }
    Component { id: pinCodeView; PinCodeScreen { screen: view.screen as PinCodeScreenObject } }
}

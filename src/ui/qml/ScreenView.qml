import QtQuick
import Purso.Glue

// Draws one screen by its kind and, over it, the screen it presents (recursively). A focus
// scope: the stack gives the focus to the view it shows, and the screen inside keeps the item it
// gave the keyboard (the rows, a text field).
FocusScope {
    id: view

    property QtObject screen: null
    // Whether this view shows a presented screen, which comes in with its transition.
    property bool presentedView: false
    readonly property bool largeTitleOnScreen: content.item?.largeTitleOnScreen ?? false
    // A screen's own menu for the bar (the entry screen's), or nothing.
    readonly property var menu: content.item?.menu ?? null

    ScreenRetainer { screen: view.screen }

    Loader {
        id: content
        anchors.fill: parent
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
            default: return otherView
            }
        }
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

    Component { id: tableView; TableScreen { screen: view.screen } }
    Component { id: navigationView; NavigationView { screen: view.screen } }
    Component { id: tabBarView; TabBarView { screen: view.screen } }
    Component { id: alertView; AlertView { screen: view.screen } }
    Component { id: progressView; ProgressView { screen: view.screen } }
    Component { id: onboardingView; OnboardingView { screen: view.screen } }
    Component { id: recordView; RecordScreen { screen: view.screen } }
    Component { id: datePickerView; DatePickerScreen { screen: view.screen } }
    Component { id: textInputView; TextInputScreen { screen: view.screen } }
    Component { id: otherView; OtherScreen { screen: view.screen } }
}

import QtQuick
import Purso.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Ids of this file used inside its delegates and components: Qt 6.4's qmllint accepts them only
// under "pragma ComponentBehavior: Bound", which Qt 6.4 then refuses at run time for components
// that a Loader or a control creates in a context of its own (the screens stop loading).
// qmllint disable unqualified

// The introduction pages: swiped (or arrow keys), a page indicator, the page's button where it
// has one, and the skip button in the corner. Sizes and places come from the screen's style.
// Enter presses the page's button (on the last page: start) or turns to the next page. On a
// wide window the pages stand in the readable column (ScreenView), on their backdrop.
Rectangle {
    id: onboarding

    required property OnboardingScreenObject screen
    readonly property bool largeTitleOnScreen: false
    readonly property var pages: screen?.pages ?? []
    readonly property var style: screen?.style ?? ({})
    readonly property var page: pages[pages.length > 0 ? pager.currentIndex : 0] ?? null

    objectName: "onboarding"
    color: style.flatBackground ? style.backgroundColor : Material.backgroundColor
    // Beside the column (ScreenView).
    readonly property color backdrop: color
    focus: true
    Accessible.role: Accessible.Pane
    Accessible.name: page?.title ?? ""

    // Presented over other screens, the pages take every press that nothing on them takes.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    // Our own background: a soft glow of the accent colour from the top, across the whole
    // window when the pages stand in a narrower column.
    Rectangle {
        readonly property real across: Math.max(onboarding.width, onboarding.Window.width)
        x: -(across - onboarding.width) / 2
        width: across
        height: parent.height
        visible: !onboarding.style.flatBackground
        gradient: Gradient {
            GradientStop { position: 0; color: Appearance.pageGlow }
            GradientStop { position: 0.6; color: "transparent" }
        }
    }

    SwipeView {
        id: pager
        objectName: "pages"
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
            topMargin: onboarding.style.insetTop ?? 0
            bottom: controls.top
        }
        clip: true
        onCurrentIndexChanged: {
            if (currentIndex >= 0)
                onboarding.screen?.showPage(currentIndex)
        }

        Repeater {
            model: onboarding.pages
            Item {
                id: pageItem
                required property var modelData
                required property int index

                ColumnLayout {
                    anchors {
                        fill: parent
                        leftMargin: onboarding.style.insetLeft ?? 0
                        rightMargin: onboarding.style.insetRight ?? 0
                    }
                    spacing: 16

                    Image {
                        objectName: "pageImage"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.maximumHeight: 260
                        Layout.minimumHeight: 80
                        source: pageItem.modelData.image
                        sourceSize.width: 640
                        sourceSize.height: 520
                        fillMode: Image.PreserveAspectFit
                        asynchronous: false
                    }
                    Label {
                        objectName: "pageTitle"
                        Layout.fillWidth: true
                        text: pageItem.modelData.title
                        font.pixelSize: 26
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    Label {
                        Layout.fillWidth: true
                        text: pageItem.modelData.text
                        font.pixelSize: 16
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: Appearance.secondaryText
                        lineHeight: 1.15
                    }
                    Item { Layout.fillHeight: true; Layout.preferredHeight: 1 }
                }
            }
        }
    }

    // Indicator and button, in the order the style asks for.
    Item {
        id: controls
        readonly property real indicatorHeight: onboarding.style.pageControlHeight ?? 50
        readonly property real buttonHeight: onboarding.style.buttonHeight ?? 50
        readonly property bool indicatorBelow: onboarding.style.indicatorBelowButton ?? false
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
            leftMargin: onboarding.style.insetLeft ?? 0
            rightMargin: onboarding.style.insetRight ?? 0
            bottomMargin: onboarding.style.insetBottom ?? 0
        }
        height: indicatorHeight + buttonHeight

        PageIndicator {
            id: indicator
            objectName: "pageIndicator"
            x: (parent.width - width) / 2
            y: (controls.indicatorBelow ? controls.buttonHeight : 0) + (controls.indicatorHeight - height) / 2
            count: onboarding.pages.length
            currentIndex: pager.currentIndex
            interactive: true
            Accessible.name: Texts.format("Window", "pageOfCount", [pager.currentIndex + 1, count])
            // A tapped dot turns the pages.
            onCurrentIndexChanged: {
                if (currentIndex >= 0 && currentIndex !== pager.currentIndex)
                    pager.setCurrentIndex(currentIndex)
            }
            delegate: Rectangle {
                required property int index
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: index === indicator.currentIndex
                    ? (onboarding.style.currentIndicatorColor ?? Appearance.accent)
                    : (onboarding.style.indicatorColor ?? Appearance.tertiaryText)
            }
        }

        Button {
            objectName: "pageButton"
            y: controls.indicatorBelow ? 0 : controls.indicatorHeight
            width: parent.width
            height: controls.buttonHeight
            visible: onboarding.page?.hasButton ?? false
            text: onboarding.page?.buttonTitle ?? ""
            highlighted: true
            font.pixelSize: 17
            font.capitalization: Font.MixedCase
            Material.elevation: 0
            focusPolicy: Qt.TabFocus
            Accessible.name: text
            onClicked: onboarding.screen.tapPageButton()
            FocusRing { overAccent: true }
        }
    }

    Button {
        objectName: "skipButton"
        visible: onboarding.style.skipVisible ?? false
        anchors {
            top: parent.top
            right: parent.right
            topMargin: onboarding.style.skipTop ?? 0
            rightMargin: onboarding.style.skipRight ?? 0
        }
        flat: true
        text: onboarding.style.skipTitle ?? ""
        font.pixelSize: onboarding.style.skipFontSize ?? 14
        font.bold: onboarding.style.skipFontBold ?? false
        font.capitalization: Font.MixedCase
        Material.foreground: onboarding.style.skipColor ?? Appearance.accent
        focusPolicy: Qt.TabFocus
        Accessible.name: text
        onClicked: onboarding.screen.tapSkip()
        FocusRing {}
    }

    Component.onCompleted: forceActiveFocus()
    // Not while the pages still settle after a swipe: Qt 6.4's SwipeView then stops halfway.
    Keys.onLeftPressed: {
        if (!((pager.contentItem as ListView)?.moving ?? false))
            pager.decrementCurrentIndex()
    }
    Keys.onRightPressed: {
        if (!((pager.contentItem as ListView)?.moving ?? false))
            pager.incrementCurrentIndex()
    }
    Keys.onReturnPressed: enterPressed()
    Keys.onEnterPressed: enterPressed()
    function enterPressed() {
        if (onboarding.page?.hasButton ?? false)
            onboarding.screen.tapPageButton()
        else if (!((pager.contentItem as ListView)?.moving ?? false))
            pager.incrementCurrentIndex()
    }

    Connections {
        target: onboarding.screen
        function onCurrentPageChanged() {
            if (pager.currentIndex !== onboarding.screen.currentPage)
                pager.setCurrentIndex(onboarding.screen.currentPage)
        }
    }
}

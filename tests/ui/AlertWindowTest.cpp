// An alert in the window by keyboard alone: Enter takes its default button and Escape its cancel
// button, with the focus where the alert put it or on one of its buttons; an alert's only button
// takes both keys.
#include <algorithm>

#include "WindowFixture.h"
#include "kit/HardwareInputRouting.h"
#include "kit/alerts/AlertController.h"

namespace purso::testing {
namespace {

class AlertWindowTest : public WindowTest {
protected:
    // Shows an alert of buttons of those styles over the screen in front; taps land in `taps`.
    void showAlert(const std::vector<AlertAction::Style>& styles) {
        taps.clear();
        auto alert = std::make_shared<AlertController>("Title", "Message");
        for (std::size_t i = 0; i < styles.size(); ++i)
            alert->addAction({"Button " + std::to_string(i), styles[i], [this, i] { taps.push_back(static_cast<int>(i)); }});
        frontmostScreen(*app->window()->rootViewController())->present(std::move(alert), true);
        ASSERT_TRUE(eventually([&] { return alertOpen() && alertActions().size() == styles.size(); }));
    }

    std::vector<int> taps;
};

TEST_F(AlertWindowTest, EnterTakesTheDefaultButtonAndEscapeTheCancelOne) {
    using Style = AlertAction::Style;
    struct Case {
        const char* name;
        std::vector<Style> styles;
        Qt::Key key;
        int tabs;  // Tab presses before the key: the focus on a button
        int taken;  // -1: none, the alert stays (Escape then cancels it)
    };
    const Case cases[] = {
        {"one OK, Enter", {Style::default_}, Qt::Key_Return, 0, 0},
        {"one OK, Escape", {Style::default_}, Qt::Key_Escape, 0, 0},
        {"one OK that cancels, Enter on the keypad", {Style::cancel}, Qt::Key_Enter, 0, 0},
        {"one OK that cancels, Escape", {Style::cancel}, Qt::Key_Escape, 0, 0},
        {"cancel and delete, Enter deletes nothing", {Style::cancel, Style::destructive}, Qt::Key_Return, 0, -1},
        {"cancel and go on, Enter", {Style::cancel, Style::default_}, Qt::Key_Return, 0, 1},
        {"cancel and delete, Escape", {Style::cancel, Style::destructive}, Qt::Key_Escape, 0, 0},
        {"go on and cancel, Enter", {Style::default_, Style::cancel}, Qt::Key_Return, 0, 0},
        {"go on and cancel, Escape", {Style::default_, Style::cancel}, Qt::Key_Escape, 0, 1},
        {"cancel and delete, Escape from a button", {Style::cancel, Style::destructive}, Qt::Key_Escape, 1, 0},
    };
    start(true);
    hideKeypadByKey();
    for (const auto& c : cases) {
        showAlert(c.styles);
        for (int tab = 0; tab < c.tabs; ++tab) QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, c.key);
        if (c.taken < 0) {
            for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
            EXPECT_TRUE(alertOpen() && taps.empty()) << c.name;
            QTest::keyClick(window, Qt::Key_Escape);
        }
        EXPECT_TRUE(eventually([&] { return !alertOpen() && !taps.empty(); })) << c.name;
        EXPECT_EQ(taps, std::vector<int>{std::max(c.taken, 0)}) << c.name;
        ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("alertView")).empty(); })) << c.name;
    }
    screenshot(QStringLiteral("alert-keys-done"));
}

// Tab walks the buttons; Space and Enter take the one the focus is on.
TEST_F(AlertWindowTest, TheFocusedButtonTakesSpaceAndEnter) {
    start(true);
    hideKeypadByKey();
    for (const auto key : {Qt::Key_Space, Qt::Key_Return}) {
        showAlert({AlertAction::Style::cancel, AlertAction::Style::destructive});
        QTest::keyClick(window, Qt::Key_Tab);
        auto* focus = window->activeFocusItem();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus->objectName(), QStringLiteral("alertAction"));
        const int focused = focus->property("text").toString() == QStringLiteral("Button 0") ? 0 : 1;
        QTest::keyClick(window, key);
        EXPECT_TRUE(eventually([&] { return !alertOpen() && !taps.empty(); }));
        EXPECT_EQ(taps, std::vector<int>{focused});
        ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("alertView")).empty(); }));
    }
}

// The veil under an alert darkens the window in both appearances, never greys the dark one.
TEST_F(AlertWindowTest, TheVeilUnderAnAlertDarkensTheWindowLightAndDark) {
    start(true);
    hideKeypadByKey();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        frontEnd->appearance().setForced(appearance);
        QCoreApplication::processEvents();
        const QPoint corner(8, window->height() / 2);
        const int before = window->grabWindow().pixelColor(corner).lightness();
        showAlert({AlertAction::Style::cancel, AlertAction::Style::destructive});
        // At rest, after the veil has faded in.
        ASSERT_TRUE(eventually([&] { return window->grabWindow().pixelColor(corner).lightness() < before; }))
            << (appearance == Appearance::dark ? "dark" : "light") << ": the veil darkens, from " << before;
        screenshot(appearance == Appearance::dark ? QStringLiteral("alert-veil-dark") : QStringLiteral("alert-veil-light"));
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("alertView")).empty(); }));
    }
    frontEnd->appearance().setForced(Appearance::light);
}

}  // namespace
}  // namespace purso::testing

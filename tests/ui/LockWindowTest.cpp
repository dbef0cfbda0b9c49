// The PIN lock in the window: the PIN typed on the keyboard or clicked unlocks; while locked, no
// way into the journal's content works (tab shortcuts, Find, a dropped or named file, the
// accessibility bus, keys); switching windows does not lock, minimising does. Screenshots of
// setting a PIN, unlocking, a wrong PIN and the wait after wrong PINs, light and dark.
#include <fmt/format.h>

#include <QAccessible>
#include <QSignalSpy>

#include "WindowFixture.h"
#include "app/AppCoordinator.h"
#include "app/MainController.h"
#include "app/MainFlowCoordinator.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "model/Clock.h"
#include "platform/CredentialFile.h"
#include "protection/screens/PasswordSettingViewController.h"
#include "ui/ScreenObject.h"

namespace purso::testing {
namespace {

// Each test may set prepare, then calls start() and drives the window with real key presses and
// clicks. Results are read from two sides: the items on screen, found by object name, and the
// controllers behind them. The window answers over several event loop turns, so a step that
// depends on an earlier one first waits with eventually(). An ASSERT that fails inside one of
// these helpers ends the helper alone, and the test body goes on.
class LockWindowTest : public WindowTest {
protected:
    LockWindowTest() { windowSize = QSize(960, 680); }

    // The PIN is stored through the prepare hook, which has to be set before start(), so the app
    // already finds a PIN when it comes up.
    void startLocked() {
        prepare = [](AllDependencies& dependencies) { ASSERT_TRUE(dependencies.pinCodeStorage().storePinCode("1234")); };
        start(true, true);
        hideKeypadByKey();
    }

    // Looked up anew on each call, because the screen comes and goes during a test. Gives null
    // when none is shown, and the last one found when there are several.
    QQuickItem* pinScreen() const {
        const auto screens = shown(QStringLiteral("pinCodeScreen"));
        return screens.empty() ? nullptr : screens.back();
    }
    // Also 0 when there is no PIN screen at all, so a zero here does not prove that an empty one
    // is showing.
    int filledDots() const { return static_cast<int>(shown(QStringLiteral("pinCodeDotFilled")).size()); }
    // Asks the controller, not the screen: the app can be locked while another tab is in front and
    // no PIN screen is visible.
    bool locked() const { return app->mainController()->isLocked(); }

    void openLockedJournal() {
        click(shown(QStringLiteral("tab")).at(1));
        ASSERT_TRUE(eventually([&] { return pinScreen() != nullptr; })) << "the journal asks for the PIN";
    }

    // Takes decimal digits and nothing else: '7' - '0' is 7, and Qt::Key_0 + 7 is Qt::Key_7. It
    // does not wait for the dots to fill, so callers do that themselves.
    void typeDigits(const std::string& digits) {
        for (char digit : digits) QTest::keyClick(window, static_cast<Qt::Key>(Qt::Key_0 + (digit - '0')));
    }

    // The journal's months are on screen.
    bool journalShown() const { return !pinScreen() && rowTitles().size() == 3; }

    // The password setting screen on top of the More tab's stack.
    void openPasswordScreen() {
        // The casts are to references, so a root of another type throws and fails the test instead
        // of giving a null pointer.
        auto& tabs = dynamic_cast<TabBarController&>(*app->window()->rootViewController());
        tabs.setSelectedIndex(3);
        auto screen = std::make_shared<PasswordSettingViewController>(app->allDependencies().mainQueue());
        // The running app's controller is both data source and delegate, so a PIN set on this
        // screen is the one the journal asks for afterwards.
        screen->dataSource = app->mainController();
        screen->actionDelegate = app->mainController();
        dynamic_cast<NavigationController&>(*tabs.selectedViewController()).pushViewController(screen, false);
        ASSERT_TRUE(eventually([&] { return row(localizedText("Settings", "password")) != nullptr && stacksIdle(); }));
    }
    // Any reading other than none counts as stored, which makes EXPECT_FALSE(pinStored()) a strict
    // check that nothing was left behind.
    bool pinStored() { return app->allDependencies().pinCodeStorage().storedPinCode().kind != PinReading::Kind::none; }

    void shot(const QString& name) {
        // The PIN screen at rest, after its slide in.
        ASSERT_TRUE(eventually([&] { return pinScreen() && pinScreen()->mapToScene(QPointF()).y() == 0; }));
        screenshotsLightAndDark(name);
    }
};

TEST_F(LockWindowTest, ThePinTypedOrClickedUnlocksAndAWrongOneShakesAndAlerts) {
    startLocked();
    openLockedJournal();
    EXPECT_THAT(rowTitles(), ::testing::IsEmpty()) << "nothing of the journal under the PIN screen";
    EXPECT_EQ(shown(QStringLiteral("pinCodeDot")).size(), 4u);

    // Two of four digits leave the entry unfinished, so nothing is checked against the PIN yet and
    // Backspace can be tried: 2 dots, then 1, then none.
    typeDigits("12");
    ASSERT_TRUE(eventually([&] { return filledDots() == 2; }));
    QTest::keyClick(window, Qt::Key_Backspace);
    ASSERT_TRUE(eventually([&] { return filledDots() == 1; }));
    QTest::keyClick(window, Qt::Key_Backspace);
    shot(QStringLiteral("pin-unlock"));

    // The fourth digit submits the entry by itself; there is no confirming key. It needs the empty
    // entry left by the Backspaces, or the first two digits would complete "12" to "1299".
    typeDigits("9999");
    ASSERT_TRUE(eventually([&] { return alertOpen(); })) << "a wrong PIN";
    EXPECT_EQ(pinScreen()->property("screen").value<QObject*>()->property("rejectedEntryCount").toInt(), 1);
    shot(QStringLiteral("pin-wrong"));
    // The alert's one "OK" takes Enter, Escape and a click alike.
    QTest::keyClick(window, Qt::Key_Return);
    // Waits for the dots to empty as well as for the alert to go, so that the next four digits
    // start a new entry.
    ASSERT_TRUE(eventually([&] { return !alertOpen() && filledDots() == 0; })) << "Enter";
    typeDigits("9999");
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return !alertOpen() && filledDots() == 0; })) << "Escape";
    // The third wrong PIN of this test. The right one is accepted straight after it, so three
    // failures bring no wait.
    typeDigits("9999");
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("OK")));
    ASSERT_TRUE(eventually([&] { return !alertOpen() && filledDots() == 0; }));

    for (const char* digit : {"pinCodeDigit1", "pinCodeDigit2", "pinCodeDigit3", "pinCodeDigit4"})
        click(shown(QString::fromLatin1(digit)).at(0));
    ASSERT_TRUE(eventually([&] { return journalShown(); })) << "the right PIN clicked";
    EXPECT_FALSE(locked());
}

// Every attempt runs against the same locked window, one after another with no restart, and the
// same checks follow each. The right PIN at the end shows what became of the files offered
// meanwhile.
TEST_F(LockWindowTest, WhileLockedNoWayLeadsIntoTheJournal) {
    startLocked();
    const auto file = folder.path() / "April.csv";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before it is offered.
    std::ofstream(file) << "amount,category\n";
    openLockedJournal();
    // Up to setActive(false) below there are only EXPECTs, which do not leave the test, so a
    // failed check cannot keep accessibility switched on for later tests.
    QAccessible::setActive(true);

    struct Way {
        const char* name;
        std::function<void()> attempt;
    };
    const Way ways[] = {
        {"the tab shortcuts", [&] { QTest::keyClick(window, Qt::Key_3, Qt::ControlModifier);
                                    // Goes back to the journal's tab, so the attempts that follow
                                    // meet the PIN screen and not the third tab.
                                    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier); }},
        {"Find", [&] { QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier); }},
        {"keys for the rows", [&] { for (auto key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return, Qt::Key_Delete})
                                        QTest::keyClick(window, key); }},
        {"a dropped file", [&] { frontEnd->openUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))}); }},
        {"a file named on the command line", [&] { frontEnd->openFile(QString::fromStdString(file.string())); }},
        {"a click where the rows were", [&] { QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                                                                QPoint(window->width() / 2, 160)); }},
    };
    for (const auto& way : ways) {
        way.attempt();
        // The checks below expect that nothing happened, and there is no event to wait for. A few
        // turns of the event loop give a late effect the chance to show itself.
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        EXPECT_TRUE(locked()) << way.name;
        EXPECT_NE(pinScreen(), nullptr) << way.name;
        EXPECT_THAT(rowTitles(), ::testing::IsEmpty()) << way.name;
        EXPECT_FALSE(alertOpen()) << way.name << ": no import dialogue";
    }
    EXPECT_TRUE(importService->requests.empty());

    // What a screen reader finds: the PIN screen and the tab bar, nothing of the journal.
    std::vector<std::string> reachable;
    // Held in a std::function and captured by reference, so that the lambda can call itself for
    // the children.
    std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
        // An invisible node is left out together with everything beneath it, as the walk does not
        // go on to its children.
        if (!node || node->state().invisible) return;
        reachable.push_back(node->text(QAccessible::Name).toStdString());
        EXPECT_NE(node->role(), QAccessible::EditableText) << "the journal's search field";
        EXPECT_NE(node->role(), QAccessible::ListItem) << node->text(QAccessible::Name).toStdString();
        for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
    };
    visit(QAccessible::queryAccessibleInterface(window));
    // March 2024 is one of the journal's months, so its title in any name would mean that a month
    // row can be reached.
    for (const auto& name : reachable) EXPECT_EQ(name.find(monthText(2024, 3)), std::string::npos) << name;
    QAccessible::setActive(false);

    // The files offered while locked were held back, not dropped: unlocking brings up the alert
    // for them.
    typeDigits("1234");
    ASSERT_TRUE(eventually([&] { return alertOpen(); })) << "the file offered once the PIN was entered";
}

TEST_F(LockWindowTest, SwitchingWindowsDoesNotLockButMinimisingOrTheSessionLockDoes) {
    startLocked();
    openLockedJournal();
    typeDigits("1234");
    ASSERT_TRUE(eventually([&] { return journalShown(); }));

    // The signals are emitted by hand, which stands for losing and regaining the focus without a
    // second window.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::processEvents();
    EXPECT_FALSE(locked()) << "losing the focus to another window";
    EXPECT_TRUE(journalShown());

    window->showMinimized();
    ASSERT_TRUE(eventually([&] { return locked(); })) << "minimised";
    window->showNormal();
    // Keys are sent to the window next, so it has to be on screen again first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto& tabs = dynamic_cast<TabBarController&>(*app->window()->rootViewController());
    EXPECT_EQ(tabs.selectedIndex(), 0) << "back on the new entry, the first tab";
    // Locking moved the app to the first tab, where no PIN is asked for. Ctrl+2 selects index 1,
    // the journal, and that brings up the PIN screen.
    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] { return pinScreen() != nullptr; }))
        << "the journal asks again; tab " << tabs.selectedIndex();

    typeDigits("1234");
    ASSERT_TRUE(eventually([&] { return journalShown(); }));
    frontEnd->background().setSessionLocked(true);
    // Checked without waiting: the lock has to be in force by the time setSessionLocked() returns.
    EXPECT_TRUE(locked()) << "the session's screen lock";
    frontEnd->background().setSessionLocked(false);
    EXPECT_EQ(tabs.selectedIndex(), 0);
}

TEST_F(LockWindowTest, TheWaitAfterWrongPinsCountsDownAndTheKeypadTakesNothing) {
    // Five wrong PINs were typed before this start: the wait of 30 s runs.
    prepare = [](AllDependencies& dependencies) {
        ASSERT_TRUE(dependencies.pinCodeStorage().storePinCode("1234"));
        // Opens the credentials in the app's own data folder, to add a running wait to the record
        // that storePinCode() has just written.
        CredentialFile credentials(dependencies.dataFolder());
        const auto kept = credentials.credential(CredentialPinCodeStorage::pinCodeKey);
        ASSERT_EQ(kept.kind, CredentialReading::Kind::text);
        // The new fields are spliced in before the closing brace, so the record has to end with
        // one.
        ASSERT_TRUE(kept.text.ends_with("}"));
        // Drops the last "}" and appends the fields with a brace of their own: {...} becomes
        // {...,"failedAttempts":5,"waitLength":30,"waitEnd":N}. In the format string the first {}
        // takes the time and the doubled }} writes a single brace. waitEnd is a point in time, 30
        // past the present, not a duration.
        const std::string record = kept.text.substr(0, kept.text.size() - 1) +
                                   fmt::format(R"(,"failedAttempts":5,"waitLength":30,"waitEnd":{}}})",
                                               SystemClock().now() + 30);
        ASSERT_TRUE(credentials.setCredential(CredentialPinCodeStorage::pinCodeKey, record));
    };
    start(true, true);
    hideKeypadByKey();
    openLockedJournal();

    // An absent label reads as an empty string, so the waits below keep polling instead of failing
    // on a missing item.
    const auto status = [&] {
        const auto labels = shown(QStringLiteral("pinCodeStatus"));
        return labels.empty() ? QString() : labels.front()->property("text").toString();
    };
    // The prefix fits any rest below a minute, such as 0:30 or 0:27, so a slow start does not
    // matter.
    ASSERT_TRUE(eventually([&] { return status().startsWith(QStringLiteral("Try again in 0:")); })) << status().toStdString();
    const QString first = status();
    EXPECT_FALSE(shown(QStringLiteral("pinCodeDigit1")).at(0)->isEnabled()) << "the keys take nothing";
    // This is the right PIN, so nothing but the wait can be what keeps the journal locked.
    typeDigits("1234");
    click(shown(QStringLiteral("pinCodeDigit5")).at(0));
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(filledDots(), 0);
    EXPECT_TRUE(locked());
    shot(QStringLiteral("pin-wait"));
    // It counts down.
    ASSERT_TRUE(eventually([&] { return !status().isEmpty() && status() != first; })) << first.toStdString();
}

TEST_F(LockWindowTest, SettingAPinOnThePasswordScreen) {
    start(true);
    hideKeypadByKey();
    auto& dependencies = app->allDependencies();
    openPasswordScreen();

    click(row(localizedText("Settings", "password")));
    ASSERT_TRUE(eventually([&] { return alertOpen(); })) << "remember the PIN";
    click(shownWith(QStringLiteral("alertAction"), "text", QString::fromStdString(localizedText("Common", "ok"))));
    ASSERT_TRUE(eventually([&] { return pinScreen() != nullptr && !alertOpen(); }));
    typeDigits("12");
    ASSERT_TRUE(eventually([&] { return filledDots() == 2; }));
    shot(QStringLiteral("pin-set"));
    typeDigits("34");
    // The fourth digit ends the first entry and the dots empty for the second. Typing has to wait
    // for that, or the repeated digits could fall into the first entry.
    ASSERT_TRUE(eventually([&] { return filledDots() == 0; })) << "the confirmation";
    typeDigits("1234");
    ASSERT_TRUE(eventually([&] { return !pinScreen(); }));
    // Asks for the kind pin itself, which is narrower than pinStored().
    ASSERT_EQ(dependencies.pinCodeStorage().storedPinCode().kind, PinReading::Kind::pin);
    EXPECT_TRUE(eventually([&] { return rowValue(localizedText("Settings", "password")) == localizedText("Settings", "on"); }))
        << "the password screen stays, showing the PIN on";
    EXPECT_FALSE(locked()) << "open while the More tab is in front";
    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] { return pinScreen() != nullptr; })) << "the journal asks for the new PIN";
    EXPECT_TRUE(locked());
}

}  // namespace
}  // namespace purso::testing

namespace purso::testing {
namespace {

// Turning the PIN on is left at every step by keyboard or its Cancel key, storing nothing, and
// Ctrl+Q closes the window over the PIN screen.
TEST_F(LockWindowTest, SettingAPinCanBeLeftAtEveryStepAndCtrlQQuitsOverIt) {
    start(true);
    hideKeypadByKey();
    openPasswordScreen();
    const auto password = localizedText("Settings", "password");
    const auto off = localizedText("Settings", "off");
    // Goes from the password row through the reminder to an empty PIN screen, where each of the
    // later ways out begins.
    const auto askAndGoOn = [&] {
        click(row(password));
        ASSERT_TRUE(eventually([&] { return alertOpen(); })) << "remember the PIN";
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_TRUE(eventually([&] { return pinScreen() != nullptr && !alertOpen(); })) << "Enter goes on";
    };
    // Waits until the PIN screen and the alert are gone and the row says off again. Only then does
    // it look at the storage and the lock, so a late change is not missed.
    const auto leftWithNothing = [&](const char* how) {
        EXPECT_TRUE(eventually([&] {
            return !pinScreen() && shown(QStringLiteral("alertView")).empty() && rowValue(password) == off && stacksIdle();
        })) << how;
        EXPECT_FALSE(pinStored()) << how;
        EXPECT_FALSE(locked()) << how;
    };

    click(row(password));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    EXPECT_THAT(alertActions(), ElementsAre(localizedText("Common", "cancel"), localizedText("Common", "ok")));
    QTest::keyClick(window, Qt::Key_Escape);
    leftWithNothing("Escape on the reminder");
    // leftWithNothing() can pass before a PIN screen would have come up, so a few more turns are
    // run and the screen is looked for again.
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(pinScreen(), nullptr) << "no PIN screen after the reminder was left";

    askAndGoOn();
    shot(QStringLiteral("pin-set-cancel"));
    auto* cancel = shownWith(QStringLiteral("pinCode_bottomLeft"), "text", QString::fromStdString(localizedText("Common", "cancel")));
    ASSERT_NE(cancel, nullptr) << "the Cancel key";
    // Compares the key's left edge with the middle of the window, 480 when the window is 960 wide.
    EXPECT_LT(cancel->mapToScene(QPointF()).x(), window->width() / 2.0) << "at the bottom left";
    typeDigits("1");
    ASSERT_TRUE(eventually([&] { return filledDots() == 1; }));
    click(cancel);
    leftWithNothing("the Cancel key");

    askAndGoOn();
    typeDigits("1234");
    // Both entries use the PIN screen, so its title tells the confirmation from the first entry.
    ASSERT_TRUE(eventually([&] { return pinScreen() && pinScreen()->property("screen").value<QObject*>()->property("title")
                                                            .toString().toStdString() == localizedText("PinCode", "confirmTitle"); }))
        << "the confirmation";
    typeDigits("12");
    ASSERT_TRUE(eventually([&] { return filledDots() == 2; }));
    QTest::keyClick(window, Qt::Key_Escape);
    leftWithNothing("Escape at the confirmation");

    askAndGoOn();
    typeDigits("12");
    ASSERT_TRUE(eventually([&] { return filledDots() == 2; }));
    // Closing the last window would otherwise quit the application the tests run in. The check
    // before the setting is put back is an EXPECT, so a failure there does not skip the restoring.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The spy records only what is emitted after it is made, so it has to exist before Ctrl+Q is
    // pressed.
    QSignalSpy closed(frontEnd.get(), &ui::FrontEnd::windowClosed);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(eventually([&] { return closed.count() == 1; })) << "Ctrl+Q over the PIN screen";
    QGuiApplication::setQuitOnLastWindowClosed(true);
    EXPECT_FALSE(pinStored());
}

}  // namespace
}  // namespace purso::testing

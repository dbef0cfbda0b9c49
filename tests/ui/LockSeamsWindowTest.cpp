// The lock at its seams in the window: a question open at a lock moment (minimised, the
// session's screen lock, sleep) leaves the window and comes back after the PIN; the tab bar and
// the window's shortcuts stay usable under a tab's unlock screen, so the new entry is always a
// key or a click away; and nothing of a locked tab exists in the window, visible or not.
#include <QAccessible>

#include "WindowFixture.h"
#include "app/AppCoordinator.h"
#include "app/MainController.h"
#include "app/MainFlowCoordinator.h"
#include "journal/JournalViewController.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "ui/QuickFileSaveDialog.h"

namespace purso::testing {
namespace {

// Fixture for the plain tests and for the table at the end. The helpers that use ASSERT return
// void because a failed ASSERT only returns from the function it stands in, so a caller that must
// stop as well checks for a fatal failure itself.
class LockSeamsWindowTest : public WindowTest {
public:
    // For the table's steps, which drive the fixture from outside.
    using WindowTest::alertOpen;
    using WindowTest::click;
    using WindowTest::eventually;
    using WindowTest::folder;
    using WindowTest::frontEnd;
    using WindowTest::openRow;
    using WindowTest::row;
    using WindowTest::stacksIdle;
    using WindowTest::window;
    using WindowTest::descendant;
    using WindowTest::app;
    using WindowTest::importService;
    using WindowTest::rowTitles;
    using WindowTest::shown;
    using WindowTest::shownWith;

    // Set in the constructor, so the size is in place before a test body calls start.
    LockSeamsWindowTest() { windowSize = QSize(1100, 720); }

    // Stores the PIN that the tests type, 1234. The prepare hook has to be assigned before start,
    // so that the app finds a stored PIN when it comes up and begins locked.
    void startLocked(bool fakeImport = false) {
        prepare = [](AllDependencies& dependencies) { dependencies.pinCodeStorage().storePinCode("1234"); };
        start(true, fakeImport);
        hideKeypadByKey();
    }

    // The cast is to a reference, so a root controller of another type throws std::bad_cast
    // instead of giving back null.
    TabBarController& tabs() const { return dynamic_cast<TabBarController&>(*app->window()->rootViewController()); }
    bool locked() const { return app->mainController()->isLocked(); }
    // The last of the unlock screens shown, or null when there is none. Tests use the null to tell
    // that unlocking has finished.
    QQuickItem* pinScreen() const {
        const auto screens = shown(QStringLiteral("pinCodeScreen"));
        return screens.empty() ? nullptr : screens.back();
    }
    // All four tabs have to be shown, so a hidden or partly shown bar counts as not shown.
    bool tabBarShown() const { return shown(QStringLiteral("tab")).size() == 4; }
    // Reports, By category (a screen that hides the tab bar), then minimised and back.
    void openByCategoryThenMinimiseAndRestore() {
        // Needs an unlocked app, since the row is looked for in the report's own content. The lock
        // is awaited before the window is restored; otherwise the window could be back before the
        // lock had taken effect. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, because a
        // failed ASSERT in here does not end the test.
        const auto byCategory = localizedText("ReportFlow", "byCategories");
        shortcut(Qt::Key_3);
        ASSERT_TRUE(eventually([&] { return row(byCategory) && stacksIdle(); }));
        openRow(byCategory, byCategory);
        window->showMinimized();
        ASSERT_TRUE(eventually([&] { return locked(); }));
        restoreAndDraw();
    }
    // Back from minimised, once the window has drawn a frame again: a click before that is lost.
    void restoreAndDraw() {
        // Counting starts before showNormal so that an early frame is not missed, and update asks
        // for a frame even when nothing in the window has changed.
        int frames = 0;
        auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++frames; });
        window->showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->update();
        ASSERT_TRUE(eventually([&] { return frames > 0; }));
        QObject::disconnect(counting);
    }
    void typeDigits(const std::string& digits) {
        // Digits only: '7' - '0' is 7, and Qt::Key_0 + 7 is Qt::Key_7. The keys go to the window,
        // so whatever has the focus there receives them.
        for (char digit : digits) QTest::keyClick(window, static_cast<Qt::Key>(Qt::Key_0 + (digit - '0')));
    }
    void shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(window, key, modifiers);
    }
    // Unlocks on the journal's unlock screen, reached by its shortcut.
    void unlockOnTheJournal() {
        // Call it only while locked, or the wait for the unlock screen times out. Ctrl+2 selects
        // index 1, and the digits are typed only once that tab and its unlock screen are up, so
        // that they don't land on the tab being left.
        shortcut(Qt::Key_2);
        ASSERT_TRUE(eventually([&] { return pinScreen() != nullptr && tabs().selectedIndex() == 1; }));
        typeDigits("1234");
        ASSERT_TRUE(eventually([&] { return !locked() && !pinScreen(); })) << "unlocked";
    }
    QQuickItem* saveHost() const { return descendant(window->contentItem(), QStringLiteral("fileSaveHost")); }
    // The dialog object and the item in the window that hosts it must both report a question.
    bool saveDialogAsking() const { return fileSaveDialog->asking() && saveHost()->property("asking").toBool(); }

    // Every name and description the accessibility bus offers, invisible nodes included.
    std::vector<std::string> everythingOnTheBus() const {
        // Walks the accessibility tree depth first from the window. A control's value is collected
        // along with its name and description, since an amount could be offered there.
        std::vector<std::string> texts;
        std::function<void(QAccessibleInterface*, int)> visit = [&](QAccessibleInterface* node, int depth) {
            // The depth limit ends the recursion even if the tree should loop back on itself.
            if (!node || depth > 64) return;
            for (auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
                if (const auto text = node->text(kind); !text.isEmpty()) texts.push_back(text.toStdString());
            for (int i = 0; i < node->childCount(); ++i) visit(node->child(i), depth + 1);
        };
        visit(QAccessible::queryAccessibleInterface(window), 0);
        return texts;
    }
    // Every text of every item of the window, shown or not.
    std::vector<std::string> everyItemText() const {
        // Walks the visual tree, where childItems lists hidden items too. An item without one of
        // these properties gives an invalid QVariant, whose string is empty, so it adds nothing.
        std::vector<std::string> texts;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            for (const char* property : {"text", "title", "subtitle", "value"})
                if (const auto text = item->property(property).toString(); !text.isEmpty())
                    texts.push_back(text.toStdString());
            for (auto* child : item->childItems()) visit(child);
        };
        visit(window->contentItem());
        return texts;
    }
};

TEST_F(LockSeamsWindowTest, UnderAnUnlockScreenTheTabBarAndTheWindowsShortcutsStayUsable) {
    startLocked();
    shortcut(Qt::Key_3);
    ASSERT_TRUE(eventually([&] { return pinScreen() != nullptr && tabs().selectedIndex() == 2; }));
    EXPECT_TRUE(tabBarShown()) << "the tab bar under the report's unlock screen";
    // Waits until the top edge of the unlock screen has reached the top of the scene, so the
    // screenshots don't catch it on its way.
    ASSERT_TRUE(eventually([&] { return pinScreen()->mapToScene(QPointF()).y() == 0; }));
    screenshotsLightAndDark(QStringLiteral("pin-unlock-tab"));

    struct Step {
        const char* name;
        std::function<void()> press;
        int tab;
    };
    // The order matters. Starting from index 2 the selection goes 0, 3, 0, 1, 2, 0, 1: every step
    // has to move it, so none can pass by doing nothing, and Ctrl+Tab reaches 2 only because
    // Ctrl+2 left it at 1.
    const Step steps[] = {
        {"Ctrl+1", [&] { shortcut(Qt::Key_1); }, 0},
        {"Ctrl+4", [&] { shortcut(Qt::Key_4); }, 3},
        {"Ctrl+N", [&] { shortcut(Qt::Key_N); }, 0},
        {"Ctrl+2", [&] { shortcut(Qt::Key_2); }, 1},
        {"Ctrl+Tab", [&] { shortcut(Qt::Key_Tab); }, 2},
        {"a click on the new entry's tab", [&] { click(shown(QStringLiteral("tab")).at(0)); }, 0},
        {"a click on the journal's tab", [&] { click(shown(QStringLiteral("tab")).at(1)); }, 1},
    };
    for (const auto& step : steps) {
        step.press();
        EXPECT_TRUE(eventually([&] { return tabs().selectedIndex() == step.tab; })) << step.name;
        // Moving between tabs must not unlock anything, so the lock is checked again after each
        // step.
        EXPECT_TRUE(locked()) << step.name;
    }
    QTest::keyClick(window, Qt::Key_F1);
    auto* sheet = window->findChild<QObject*>(QStringLiteral("shortcutsSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(eventually([&] { return sheet->property("opened").toBool(); })) << "F1 on the unlock screen";
    QTest::keyClick(window, Qt::Key_Escape);
    // The sheet has to be gone, not just closing, because the digits typed next are meant for the
    // unlock screen.
    ASSERT_TRUE(eventually([&] { return !sheet->property("visible").toBool(); }));

    // A report that hides the tab bar, then the lock: the tab comes back under its unlock screen
    // with the tab bar.
    typeDigits("1234");
    ASSERT_TRUE(eventually([&] { return !locked(); }));
    ASSERT_NO_FATAL_FAILURE(openByCategoryThenMinimiseAndRestore());
    ASSERT_TRUE(eventually([&] { return tabBarShown() && stacksIdle(); })) << "back on the new entry";
    // Indexing the third tab relies on the wait above, which made sure that all four are shown.
    click(shown(QStringLiteral("tab")).at(2));
    ASSERT_TRUE(eventually([&] { return pinScreen() != nullptr && tabs().selectedIndex() == 2; }));
    EXPECT_TRUE(tabBarShown()) << "the report's screen hid the tab bar; its unlock screen does not";

    bool closed = false;
    // Connected before the key press so the signal can't be missed. This step comes last because
    // it closes the window.
    QObject::connect(frontEnd.get(), &ui::FrontEnd::windowClosed, [&] { closed = true; });
    shortcut(Qt::Key_Q);
    EXPECT_TRUE(eventually([&] { return closed; })) << "Ctrl+Q on the unlock screen";
}

TEST_F(LockSeamsWindowTest, NothingOfALockedTabExistsInTheWindowNorOnTheAccessibilityBus) {
    startLocked();
    QAccessible::setActive(true);
    // What the journal and the report would show: months, days, amounts, notes, categories.
    const std::vector<std::string> secrets{monthText(2024, 3), monthText(2024, 2), dayText(2024, 3, 14),
                                           "lunch", "coffee with Ann", "February pay", "train",
                                           "Salary", "Transport", "2,500", "12.50"};
    // Uses EXPECT so that one sweep reports every leaked text, each with the moment it was found.
    const auto nothingOfTheJournal = [&](const char* when) {
        for (const auto& texts : {everythingOnTheBus(), everyItemText()})
            for (const auto& text : texts)
                for (const auto& secret : secrets)
                    EXPECT_EQ(text.find(secret), std::string::npos) << when << ": \"" << text << "\"";
    };
    // Visits the three tabs other than the new entry, so that each has put up its unlock screen
    // before the sweep.
    for (int tab : {1, 2, 3}) {
        click(shown(QStringLiteral("tab")).at(static_cast<std::size_t>(tab)));
        ASSERT_TRUE(eventually([&] { return pinScreen() != nullptr && tabs().selectedIndex() == tab; }));
    }
    nothingOfTheJournal("locked from the start");

    // Opened, browsed, then locked again: what was shown is gone, not hidden.
    shortcut(Qt::Key_2);
    typeDigits("1234");
    ASSERT_TRUE(eventually([&] { return rowTitles().size() == 3; })) << "the journal's months";
    openRow(monthText(2024, 3), monthText(2024, 3));
    // Locks with both the journal and the report one level deep, so the second sweep covers pushed
    // screens as well as the first screen of each tab.
    ASSERT_NO_FATAL_FAILURE(openByCategoryThenMinimiseAndRestore());
    ASSERT_TRUE(eventually([&] { return stacksIdle(); }));
    nothingOfTheJournal("locked again");
    // The switch is application-wide, so it is turned off once the last sweep is done.
    QAccessible::setActive(false);

    shortcut(Qt::Key_2);
    typeDigits("1234");
    // The title shows that the journal's place was kept through the lock; the rows show that its
    // content is back too.
    ASSERT_TRUE(eventually([&] { return barTitle() == monthText(2024, 3) && !rowTitles().empty(); }))
        << "after the PIN the journal is where it was";
}

// A way to lock and the way back from it. Plain function pointers are enough because the table's
// lambdas capture nothing and get the running test as their argument.
struct LockMoment {
    const char* name;
    void (*lock)(LockSeamsWindowTest&);
    void (*comeBack)(LockSeamsWindowTest&);
};

// One kind of question: open must leave it on screen, and asking tells whether it is there. The
// same asking is expected to be true before the lock, false during it and true again after the
// PIN.
struct WindowWay {
    const char* name;
    void (*open)(LockSeamsWindowTest&);
    bool (*asking)(const LockSeamsWindowTest&);
    // What arrives while locked, if anything.
    void (*meanwhile)(LockSeamsWindowTest&) = nullptr;
};

class LockSeamsWindowTable : public LockSeamsWindowTest,
                             public ::testing::WithParamInterface<std::tuple<WindowWay, LockMoment>> {};

TEST_P(LockSeamsWindowTable, AQuestionOpenAtTheLockLeavesTheWindowAndComesBackAfterThePin) {
    const auto& [way, moment] = GetParam();
    startLocked(/*fakeImport=*/true);
    unlockOnTheJournal();
    way.open(*this);
    // An ASSERT that fails inside the way's lambda returns only from that lambda, so the test has
    // to stop here itself.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(eventually([&] { return way.asking(*this); })) << "the question is up";
    // Counted once the question is up, because opening it may itself ask for an import: the queued
    // file's way has already made one request, so 1 is expected to stay 1.
    const auto requestsBefore = importService->requests.size();
    const auto notesBefore = storedNotes();

    moment.lock(*this);
    ASSERT_TRUE(eventually([&] { return locked(); }));
    moment.comeBack(*this);
    ASSERT_TRUE(eventually([&] { return tabBarShown() && tabs().selectedIndex() == 0 && stacksIdle(); }));
    // There is no event to wait for when nothing should appear, so a few turns of the event loop
    // give a wrongly returning question the chance to show up. The same is done again after the
    // meanwhile step.
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    if (way.meanwhile) way.meanwhile(*this);
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    EXPECT_FALSE(way.asking(*this)) << "nothing answerable while locked";
    EXPECT_FALSE(alertOpen());
    EXPECT_EQ(importService->requests.size(), requestsBefore) << "no import asked for";
    EXPECT_EQ(storedNotes(), notesBefore) << "nothing deleted or restored";

    // The PIN is entered on the journal's tab whichever way is being tested, so the save dialog,
    // opened from the tab at index 3, has to come back after an unlock on another tab.
    unlockOnTheJournal();
    EXPECT_TRUE(eventually([&] { return way.asking(*this); })) << "the question is back after the PIN";
}

const WindowWay kWindowWays[] = {
    {"ImportChoiceOverTheNewEntry",
     [](LockSeamsWindowTest& t) {
         // The temporary stream is closed at the end of its statement, so the content is written
         // before the front end is told to open the file.
         const auto file = t.folder.path() / "April.csv";
         std::ofstream(file) << "amount,category\n";
         t.shortcut(Qt::Key_1);
         t.frontEnd->openFile(QString::fromStdString(file.string()));
     },
     [](const LockSeamsWindowTest& t) { return t.alertOpen(); }},
    {"SaveDialog",
     [](LockSeamsWindowTest& t) {
         t.shortcut(Qt::Key_4);
         ASSERT_TRUE(t.eventually([&] { return t.row("Export") && t.stacksIdle(); }));
         t.openRow("Export", "Export");
         t.click(t.row("Save as…"));
     },
     [](const LockSeamsWindowTest& t) { return t.saveDialogAsking(); }},
    {"QueuedFile",
     [](LockSeamsWindowTest& t) {
         t.shortcut(Qt::Key_1);
         for (const char* name : {"April.csv", "May.csv"}) std::ofstream(t.folder.path() / name) << "amount,category\n";
         t.frontEnd->openFile(QString::fromStdString((t.folder.path() / "April.csv").string()));
         ASSERT_TRUE(t.eventually([&] { return t.alertOpen(); }));
         t.click(t.shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Add")));
         // The fake import keeps running until its completion is called, so from here one request
         // is under way. Waiting for the first alert to close as well makes sure the second file
         // meets a running import and not an open question.
         ASSERT_TRUE(t.eventually([&] { return t.importService->requests.size() == 1 && !t.alertOpen(); }));
         // Behind the running import.
         t.frontEnd->openFile(QString::fromStdString((t.folder.path() / "May.csv").string()));
     },
     // The running import's overlay, then the queued file's question.
     [](const LockSeamsWindowTest& t) { return t.alertOpen() || !t.shown(QStringLiteral("progressOverlay")).empty(); },
     // The running import ends while locked: the queued file's question would come next.
     [](LockSeamsWindowTest& t) { t.importService->requests.front().completion(true); }},
    {"RestoreQuestion",
     [](LockSeamsWindowTest& t) {
         t.shortcut(Qt::Key_4);
         ASSERT_TRUE(t.eventually([&] { return t.row("Cloud backup") && t.stacksIdle(); }));
         t.openRow("Cloud backup", "Cloud backup");
         // Clicked only when backup is off, since a click on a switch that is already on would
         // turn it off.
         if (!t.app->allDependencies().settingsStorage().isBackupSyncEnabled())
             t.click(t.descendant(t.row("Cloud backup"), QStringLiteral("rowSwitch")));
         ASSERT_TRUE(t.eventually([&] { return t.row("Back up now") != nullptr; }));
         // Taken after the "Back up now" row has appeared, so that the row itself isn't counted as
         // the new one. With 5 titles here, the wait below needs 6.
         const auto before = t.rowTitles();
         t.click(t.row("Back up now"));
         ASSERT_TRUE(t.eventually([&] {
             return t.rowTitles().size() == before.size() + 1 && t.stacksIdle() &&
                    t.shown(QStringLiteral("progressOverlay")).empty() && !t.alertOpen();
         }));
         // The backups are listed last: the one just made, or the one made at start.
         t.click(t.shown(QStringLiteral("row")).back());
     },
     [](const LockSeamsWindowTest& t) { return t.alertOpen(); }},
    {"DeleteConfirmation",
     [](LockSeamsWindowTest& t) {
         // Index 1 is the journal's tab, and the front of its stack is the root screen. The
         // deletion is started by a direct call, with no gesture on a row.
         auto& stack = dynamic_cast<NavigationController&>(*t.tabs().viewControllers().at(1));
         dynamic_cast<JournalViewController&>(*stack.viewControllers().front()).commitDelete({0, 0});
     },
     [](const LockSeamsWindowTest& t) { return t.alertOpen(); }},
};

// Minimising acts on the real window, so coming back has to wait for a drawn frame; the other two
// set a flag on the front end's background state and clear it again.
const LockMoment kLockMoments[] = {
    {"Minimised",
     [](LockSeamsWindowTest& t) { t.window->showMinimized(); },
     [](LockSeamsWindowTest& t) { t.restoreAndDraw(); }},
    {"SessionLocked", [](LockSeamsWindowTest& t) { t.frontEnd->background().setSessionLocked(true); },
     [](LockSeamsWindowTest& t) { t.frontEnd->background().setSessionLocked(false); }},
    {"Asleep", [](LockSeamsWindowTest& t) { t.frontEnd->background().setAsleep(true); },
     [](LockSeamsWindowTest& t) { t.frontEnd->background().setAsleep(false); }},
};

// Pairs every way with every moment, 5 × 3 = 15 tests. A new entry in either table is combined
// with the whole of the other.
INSTANTIATE_TEST_SUITE_P(WaysAndMoments, LockSeamsWindowTable,
                         ::testing::Combine(::testing::ValuesIn(kWindowWays), ::testing::ValuesIn(kLockMoments)),
                         [](const auto& info) {
                             // Gives names such as SaveDialog_Asleep. GoogleTest accepts only
                             // letters, digits and underscores here and needs each name to be
                             // unique, which limits what the tables' name fields may hold.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace purso::testing

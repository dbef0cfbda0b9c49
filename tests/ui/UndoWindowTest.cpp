// Undo in the window: the bar at its foot after a change made here (Undo by click, Redo by the
// keyboard), Ctrl+Z and Ctrl+Shift+Z from any tab and never while a question is up or the journal
// is locked, More's History screen and its refusal alert, an import's file named by the bar, and
// the window beside the real purso-cli: a step of the command line is undone by Ctrl+Z, never
// offered by the bar.
#include <QAccessible>
#include <QProcess>
#include <QProcessEnvironment>

#include "WindowFixture.h"
#include "app/JournalUndo.h"
#include "app/MainController.h"

namespace purso::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class UndoWindowTest : public WindowTest {
protected:
    QQuickItem* bar() const { return descendant(window->contentItem(), QStringLiteral("undoBar")); }
    bool barShown() const { return bar() && bar()->isVisible(); }
    std::string barText() const {
        auto* text = bar() ? descendant(bar(), QStringLiteral("undoBarText")) : nullptr;
        return text ? text->property("text").toString().toStdString() : "";
    }
    QQuickItem* barButton() const { return bar() ? descendant(bar(), QStringLiteral("undoBarAction")) : nullptr; }
    std::string barButtonTitle() const {
        auto* button = barButton();
        return button && button->isVisible() ? button->property("text").toString().toStdString() : "";
    }
    std::string accessibleName(QQuickItem* item) const {
        auto* node = QAccessible::queryAccessibleInterface(item);
        return node ? node->text(QAccessible::Name).toStdString() : "";
    }
    void shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(window, key, modifiers);
    }
    std::size_t entries() { return storedNotes().size(); }
    // Everything the keys posted has run: a command reaches the application on the next turn of
    // the event loop, and acts there at once.
    static void handled() {
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The journal's 14 March 2024, and its "Food" entry swiped away.
    void deleteLunch() {
        openJournalTab();
        openRow(monthText(2024, 3), monthText(2024, 3));
        openRow(dayText(2024, 3, 14), dayText(2024, 3, 14));
        mouseSwipeLeft(row("Food"));
        ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("deleteButton")).size() == 1; }));
        click(shown(QStringLiteral("deleteButton")).at(0));
        ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{"Food: Coffee"}; }));
        ASSERT_TRUE(eventually([&] { return barShown(); })) << "the bar after the delete";
    }

};

TEST_F(UndoWindowTest, TheBarAfterADeleteTakesItBackByClickAndRedoesItByKeyboard) {
    start(true);
    deleteLunch();
    EXPECT_THAT(barText(), StartsWith("Deleted "));
    EXPECT_THAT(barText(), HasSubstr("Food"));
    EXPECT_EQ(barButtonTitle(), "Undo");
    EXPECT_EQ(accessibleName(barButton()), "Undo");
    EXPECT_THAT(accessibleName(bar()), HasSubstr(barText()));
    EXPECT_EQ(frontEnd->undoBar()->interval(), 10000) << "about ten seconds";
    screenshotsLightAndDark(QStringLiteral("undo-bar"));

    click(barButton());
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{"Food", "Food: Coffee"}; }))
        << "the day's list shows the entry back at once";
    EXPECT_EQ(entries(), 6u);
    EXPECT_THAT(barText(), StartsWith("Undone: Deleted "));
    EXPECT_EQ(barButtonTitle(), "Redo");

    // The keyboard reaches the button too.
    barButton()->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{"Food: Coffee"}; }));
    EXPECT_EQ(entries(), 5u);
    EXPECT_THAT(barText(), StartsWith("Redone: "));

    click(descendant(bar(), QStringLiteral("undoBarClose")));
    EXPECT_TRUE(eventually([&] { return !barShown(); }));
}

TEST_F(UndoWindowTest, CtrlZAndCtrlShiftZActFromAnyTabButNotUnderAQuestionOrWhileLocked) {
    prepare = [](AllDependencies& dependencies) { dependencies.pinCodeStorage().storePinCode("1234"); };
    start(true);
    // The new-entry tab is open while locked: an entry made there is no step to take back now.
    add(-7, "Food", at(2024, 3, 19), "while locked");
    ASSERT_EQ(entries(), 7u);
    shortcut(Qt::Key_Z);
    handled();
    EXPECT_EQ(entries(), 7u) << "nothing is undone while locked";
    EXPECT_FALSE(barShown());

    // After the PIN (on the journal's unlock screen).
    shortcut(Qt::Key_2);
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("pinCodeScreen")).empty(); }));
    for (char digit : std::string("1234")) QTest::keyClick(window, static_cast<Qt::Key>(Qt::Key_0 + (digit - '0')));
    ASSERT_TRUE(eventually([&] { return !app->mainController()->isLocked() && rowTitles().size() == 3; }));

    // From the report tab: back, then again.
    shortcut(Qt::Key_3);
    ASSERT_TRUE(eventually([&] { return app->window()->rootViewController() && stacksIdle(); }));
    shortcut(Qt::Key_Z);
    ASSERT_TRUE(eventually([&] { return entries() == 6u; })) << "Ctrl+Z took the entry back";
    EXPECT_TRUE(eventually([&] { return barShown() && barText().starts_with("Undone: Added "); }));
    shortcut(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(eventually([&] { return entries() == 7u; })) << "Ctrl+Shift+Z reapplied it";

    // A question up (a day's delete confirmation): neither key reaches the journal.
    shortcut(Qt::Key_2);
    ASSERT_TRUE(eventually([&] { return row(monthText(2024, 3)) && stacksIdle(); }));
    openRow(monthText(2024, 3), monthText(2024, 3));
    mouseSwipeLeft(row(dayText(2024, 3, 2)));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("deleteButton")).size() == 1; }));
    click(shown(QStringLiteral("deleteButton")).at(0));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    EXPECT_FALSE(barShown()) << "the bar gives way to the question";
    shortcut(Qt::Key_Z);
    shortcut(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    handled();
    EXPECT_EQ(entries(), 7u);
    EXPECT_TRUE(alertOpen());
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Cancel")));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("alertView")).empty(); }));

    // F1 names both keys.
    QTest::keyClick(window, Qt::Key_F1);
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("shortcutRow")).empty(); }));
    std::vector<std::string> keys;
    for (auto* item : shown(QStringLiteral("shortcutRow")))
        if (auto* label = item->childItems().value(0)) keys.push_back(label->property("text").toString().toStdString());
    EXPECT_THAT(keys, ::testing::IsSupersetOf({"Ctrl+Z", "Ctrl+Shift+Z"}));
    QTest::keyClick(window, Qt::Key_Escape);
}

TEST_F(UndoWindowTest, TheHistoryScreenListsTheStepsAndUndoesTheChosenOneOrSaysWhyNot) {
    start(true);
    auto& controller = *app->mainController();
    ASSERT_TRUE(controller.createCategory("Gifts"));
    add(-20, "Gifts", at(2024, 3, 19), "flowers");
    hideKeypadByKey();
    shortcut(Qt::Key_4);
    ASSERT_TRUE(eventually([&] { return row("History") && stacksIdle(); }));
    openRow("History", "History");
    // Newest first: the filling of the journal before the window lies under these two.
    ASSERT_TRUE(eventually([&] { return rowTitles().size() > 2; }));
    const auto steps = rowTitles();
    EXPECT_THAT(steps[0], StartsWith("Added "));
    EXPECT_EQ(steps[1], "Added the category Gifts");
    screenshotsLightAndDark(QStringLiteral("history"));

    // The category's step: the entry filed in it since stands in the way.
    click(row(steps[1]));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    EXPECT_THAT(alertActions(), ::testing::ElementsAre("Cancel", "Undo these too"));
    screenshotsLightAndDark(QStringLiteral("history-refused"));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Undo these too")));
    ASSERT_TRUE(eventually([&] { return rowValue(steps[0]) == "undone" && rowValue(steps[1]) == "undone"; }));
    EXPECT_EQ(entries(), 6u);

    // Enter on an undone row reapplies it.
    moveKeyboardTo(steps[1]);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return rowValue(steps[1]).empty(); }));
    EXPECT_EQ(rowValue(steps[0]), "undone");
}

TEST_F(UndoWindowTest, TheBarNamesTheFileAnImportReplacedTheJournalWith) {
    start(true);
    const auto file = folder / "April.csv";
    std::ofstream(file) << "Amount,Category,Subcategory,Note,Date\n-3,Food,,bread,2024-04-02 08:00:00\n"
                           "-4,Transport,,bus,2024-04-03 09:00:00\n";
    frontEnd->openFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Replace")));
    ASSERT_TRUE(eventually([&] { return barShown() && entries() == 2u; }));
    EXPECT_EQ(barText(), "Replaced the journal with April.csv: 2 entries");
    EXPECT_EQ(barButtonTitle(), "Undo");
}

TEST_F(UndoWindowTest, AStepOfTheCommandLineIsUndoneByCtrlZButNeverOfferedByTheBar) {
    start(true);
    hideKeypadByKey();
    cli({"add", "4.50", "Food", "--note", "from the command line"});
    ASSERT_EQ(entries(), 7u);
    handled();
    EXPECT_FALSE(barShown()) << "the bar offers no other program's step";
    shortcut(Qt::Key_Z);
    ASSERT_TRUE(eventually([&] { return entries() == 6u; })) << "Ctrl+Z took the command line's entry back";
    ASSERT_TRUE(eventually([&] { return barShown(); }));
    EXPECT_THAT(barText(), StartsWith("Undone: Added "));
    EXPECT_EQ(barButtonTitle(), "") << "no Redo of a step made elsewhere from the bar";
    EXPECT_NE(cli({"history"}).indexOf(QStringLiteral("undone")), -1);
}

}  // namespace
}  // namespace purso::testing

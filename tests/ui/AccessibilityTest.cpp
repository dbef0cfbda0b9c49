// What a screen reader finds: on every screen the window shows, each control a person can use
// (buttons, check boxes, rows, fields, menu items, tabs...) has a name.
#include "ReportRowsScreen.h"
#include "WindowFixture.h"

#include <QAccessible>

namespace purso::testing {
namespace {

class AccessibilityTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // As when a screen reader runs: controls make their accessible objects.
        QAccessible::setActive(true);
    }
    void TearDown() override {
        WindowTest::TearDown();
        QAccessible::setActive(false);
    }

    static bool interactive(QAccessible::Role role) {
        switch (role) {
            case QAccessible::Button:
            case QAccessible::CheckBox:
            case QAccessible::RadioButton:
            case QAccessible::ListItem:
            case QAccessible::EditableText:
            case QAccessible::MenuItem:
            case QAccessible::PageTab:
            case QAccessible::ComboBox:
            case QAccessible::SpinBox:
            case QAccessible::Slider:
            case QAccessible::ScrollBar:
            case QAccessible::ButtonMenu:
            case QAccessible::ButtonDropDown:
            case QAccessible::Link:
            case QAccessible::Cell:
                return true;
            default:
                return false;
        }
    }

    static std::string describe(QAccessibleInterface* control) {
        QObject* object = control->object();
        std::string text = "role " + std::to_string(control->role());
        if (object) {
            text += std::string(" ") + object->metaObject()->className();
            if (!object->objectName().isEmpty()) text += " \"" + object->objectName().toStdString() + "\"";
            for (QObject* up = object->parent(); up; up = up->parent())
                if (!up->objectName().isEmpty()) {
                    text += " in \"" + up->objectName().toStdString() + "\"";
                    break;
                }
        }
        const QRect at = control->rect();
        return text + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " + std::to_string(at.width()) +
               "x" + std::to_string(at.height());
    }

    // The shown, usable controls without a name, through the whole accessible tree.
    std::vector<std::string> unnamedControls() const {
        std::vector<std::string> unnamed;
        std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
            if (!node || !node->isValid()) return;
            const auto state = node->state();
            if (state.invisible || state.offscreen) return;
            if (interactive(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
                unnamed.push_back(describe(node));
            for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
        };
        visit(QAccessible::queryAccessibleInterface(window));
        return unnamed;
    }

    // The names of the shown controls of a role, to know the walk reaches them.
    std::vector<std::string> names(QAccessible::Role role) const {
        std::vector<std::string> found;
        std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
            if (!node || !node->isValid() || node->state().invisible || node->state().offscreen) return;
            if (node->role() == role) found.push_back(node->text(QAccessible::Name).toStdString());
            for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
        };
        visit(QAccessible::queryAccessibleInterface(window));
        return found;
    }
    int controlCount() const {
        int count = 0;
        std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
            if (!node || !node->isValid() || node->state().invisible) return;
            if (interactive(node->role())) ++count;
            for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
        };
        visit(QAccessible::queryAccessibleInterface(window));
        return count;
    }

    void expectAllNamed(const std::string& screen) {
        EXPECT_GT(controlCount(), 0) << screen << ": no control found";
        for (const auto& control : unnamedControls()) ADD_FAILURE() << screen << ": a control without a name: " << control;
    }

    void waitForRest(const std::string& title) {
        ASSERT_TRUE(eventually([&] { return barTitle() == title && stacksIdle(); })) << "on " << title << ", not " << barTitle();
    }
};

TEST_F(AccessibilityTest, TheJournalItsListsAnAlertAndTheOtherTabsNameEveryControl) {
    start(true, true);
    openJournalTab();
    expectAllNamed("the journal's months");
    // Rows read as they show, the search field by its placeholder, the title as a heading.
    EXPECT_THAT(names(QAccessible::ListItem), ::testing::Contains(monthText(2024, 3) + ", 3 entries"));
    EXPECT_THAT(names(QAccessible::EditableText), ::testing::Contains("Search"));
    EXPECT_THAT(names(QAccessible::Heading), ::testing::Contains("Journal"));
    openRow(monthText(2024, 3), monthText(2024, 3));
    expectAllNamed("a month's days");

    touchSwipeLeft(row(dayText(2024, 3, 2)));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("deleteButton")).size() == 1; }));
    expectAllNamed("a day's swipe");
    click(shown(QStringLiteral("deleteButton")).at(0));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    expectAllNamed("the delete alert");
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Cancel")));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("alertView")).empty() && rowClosed(dayText(2024, 3, 2)); }));

    openRow(dayText(2024, 3, 14), dayText(2024, 3, 14));
    expectAllNamed("a day's entries");
    EXPECT_THAT(names(QAccessible::ListItem), ::testing::Contains("Food, lunch, -12.50"));
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, center(row("Food")));
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("rowMenuDelete")).empty(); }));
    expectAllNamed("a row's menu");
    EXPECT_THAT(names(QAccessible::MenuItem), ElementsAre("Edit", "Delete"));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("rowMenuDelete")).empty(); }));

    const auto tabs = shown(QStringLiteral("tab"));
    ASSERT_EQ(tabs.size(), 4u);
    click(tabs[2]);
    ASSERT_TRUE(eventually([&] { return barTitle() == "Report"; }));
    expectAllNamed("the Reports tab");
    click(tabs[3]);
    ASSERT_TRUE(eventually([&] { return barTitle() == "More"; }));
    expectAllNamed("the More tab");

    // A file handed over: the import's choice, then its progress overlay.
    const auto file = folder / "purso-export.csv";
    std::ofstream(file) << "exchange file bytes";
    frontEnd->openFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    expectAllNamed("the import's choice");
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Add")));
    ASSERT_TRUE(eventually([&] { return !importService->requests.empty() && shown(QStringLiteral("spinner")).size() == 1; }));
    importService->requests.back().progress(0.5);
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("ring")).size() == 1; }));
    expectAllNamed("the progress overlay");
    importService->requests.back().completion(true);
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("progressOverlay")).empty(); }));
}

TEST_F(AccessibilityTest, TheEntryScreenItsKeypadAndItsPickersNameEveryControl) {
    start(true);
    ASSERT_TRUE(eventually([&] { return keypadUp(); }));
    expectAllNamed("the entry screen with its keypad");
    hideKeypadByKey();

    click(row("Category"));
    waitForRest("Category");
    expectAllNamed("the category picker");
    click(shown(QStringLiteral("backButton")).at(0));
    waitForRest("New entry");

    click(row("Date"));
    waitForRest("Date");
    expectAllNamed("the date wheels");
    ASSERT_TRUE(app->allDependencies().userDefaults().set(settingsKeys::kKeyOldDatePicker, false));
    click(shown(QStringLiteral("backButton")).at(0));
    waitForRest("New entry");
    click(row("Date"));
    waitForRest("Date");
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("dateCalendar")).empty(); }));
    expectAllNamed("the date calendar");
    click(shown(QStringLiteral("backButton")).at(0));
    waitForRest("New entry");

    click(row("Note"));
    waitForRest("Note");
    expectAllNamed("the note screen");
}

// A pie chart's slices are buttons named by their share, pressed as a tap is; the legend's names
// and the buttons under the list read too.
TEST_F(AccessibilityTest, ThePieChartsSlicesAreNamedButtonsAndItsLegendReads) {
    start(true);
    hideKeypadByKey();
    click(shown(QStringLiteral("tab")).at(2));
    auto screen = pushReportRows(*app->window());
    ASSERT_NE(screen, nullptr);
    waitForRest("Report rows");
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("pieSlice")).empty(); }));
    expectAllNamed("report rows");

    std::vector<std::string> sliceNames;
    std::vector<std::string> legendNames;
    for (const auto& slice : kReportSlices) {
        sliceNames.push_back(spokenShare(slice));
        legendNames.push_back(slice.name);
    }
    const auto buttons = names(QAccessible::Button);
    for (const auto& name : sliceNames) EXPECT_THAT(buttons, ::testing::Contains(name));
    EXPECT_THAT(buttons, ::testing::IsSupersetOf({"Check all", "Uncheck all"}));
    EXPECT_THAT(names(QAccessible::StaticText), ::testing::IsSupersetOf(legendNames));
    EXPECT_THAT(names(QAccessible::Chart), ::testing::Contains("Expenses"));

    // A screen reader's press on the third slice.
    QAccessibleInterface* third = nullptr;
    std::function<void(QAccessibleInterface*)> find = [&](QAccessibleInterface* node) {
        if (!node || !node->isValid() || third) return;
        if (node->role() == QAccessible::Button && node->text(QAccessible::Name).toStdString() == sliceNames[2])
            third = node;
        for (int i = 0; i < node->childCount(); ++i) find(node->child(i));
    };
    find(QAccessible::queryAccessibleInterface(window));
    ASSERT_NE(third, nullptr);
    ASSERT_NE(third->actionInterface(), nullptr);
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(eventually([&] { return screen->tappedSlices.size() == 1; }));
    EXPECT_EQ(screen->tappedSlices.front().second, kReportSlices[2].id);
}

TEST_F(AccessibilityTest, TheMoreTabsScreensNameEveryControl) {
    windowSize = QSize(960, 680);
    start(true);
    hideKeypadByKey();
    click(shown(QStringLiteral("tab")).at(3));
    waitForRest("More");
    for (const char* title : {"Settings", "Export", "Cloud backup", "PIN lock", "Categories"}) {
        ASSERT_TRUE(eventually([&] { return row(title) != nullptr; })) << title;
        click(row(title));
        waitForRest(title);
        expectAllNamed(title);
        click(shown(QStringLiteral("backButton")).at(0));
        waitForRest("More");
    }
}

TEST_F(AccessibilityTest, TheIntroductionNamesEveryControl) {
    start(false);
    ASSERT_TRUE(eventually([&] { return shownWith("pageTitle", "text", "Quick entry") != nullptr; }));
    expectAllNamed("the introduction's first page");
    for (int i = 0; i < 5; ++i) QTest::keyClick(window, Qt::Key_Right);
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("pageButton")).size() == 1; }));
    expectAllNamed("the introduction's last page");
}

}  // namespace
}  // namespace purso::testing

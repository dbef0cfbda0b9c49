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

    // The row (CellView) an accessible object belongs to, when it is a table's row.
    static QQuickItem* tableRow(QObject* object) {
        for (auto* item = qobject_cast<QQuickItem*>(object); item; item = item->parentItem())
            if (item->objectName() == QStringLiteral("row") && item->property("accessory").isValid()) return item;
        return nullptr;
    }

    // The shown, usable controls a screen reader hears wrong, through the whole accessible tree:
    // without a name; a check box or a row of choices without its checkable state; a row whose
    // checkmark the bus does not hear as checked, or hears as checked without one.
    std::vector<std::string> misreadControls() const {
        std::vector<std::string> misread;
        std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
            if (!node || !node->isValid()) return;
            const auto state = node->state();
            if (state.invisible || state.offscreen) return;
            const auto role = node->role();
            if (interactive(role) && node->text(QAccessible::Name).trimmed().isEmpty())
                misread.push_back("a control without a name: " + describe(node));
            if ((role == QAccessible::CheckBox || role == QAccessible::RadioButton) && !state.checkable)
                misread.push_back("a check box that is not checkable: " + describe(node));
            if (auto* row = role == QAccessible::ListItem ? tableRow(node->object()) : nullptr) {
                const bool checkmark = row->property("accessory").toString() == QStringLiteral("checkmark");
                const std::string name = " \"" + node->text(QAccessible::Name).toStdString() + "\": ";
                if ((checkmark || row->property("checkable").toBool()) && !state.checkable)
                    misread.push_back("a row of choices that is not checkable" + name + describe(node));
                if (state.checkable && state.checked != checkmark)
                    misread.push_back(std::string(checkmark ? "a checked row heard unchecked" : "an unchecked row heard checked") +
                                      name + describe(node));
            }
            for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
        };
        visit(QAccessible::queryAccessibleInterface(window));
        return misread;
    }

    // The shown row a screen reader hears by that name; null when there is none.
    QAccessibleInterface* accessibleRow(const std::string& name) const {
        QAccessibleInterface* found = nullptr;
        std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
            if (!node || !node->isValid() || found || node->state().invisible || node->state().offscreen) return;
            if (node->role() == QAccessible::ListItem && node->text(QAccessible::Name).toStdString() == name) found = node;
            for (int i = 0; i < node->childCount(); ++i) visit(node->child(i));
        };
        visit(QAccessible::queryAccessibleInterface(window));
        return found;
    }

    // "checked", "unchecked" or "not checkable", as the bus hears the row of that name.
    std::string checkState(const std::string& name) const {
        auto* node = accessibleRow(name);
        if (!node) return "no such row";
        const auto state = node->state();
        return !state.checkable ? "not checkable" : state.checked ? "checked" : "unchecked";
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
        for (const auto& control : misreadControls()) ADD_FAILURE() << screen << ": " << control;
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

// The report's filters and reports: the choices of the period list and the category filter are
// heard checked or unchecked as their checkmarks show, the custom period's unset dates are named
// by their fields, and the rows of By month and day by their months.
TEST_F(AccessibilityTest, TheReportsFiltersAndReportsNameEveryRowAndHearEveryChoice) {
    start(true);
    hideKeypadByKey();
    click(shown(QStringLiteral("tab")).at(2));
    waitForRest("Report");
    ASSERT_TRUE(eventually([&] { return row("Period") && row("Categories") && row("By month and day"); }));

    // Each row of a choice list is heard checked exactly when it shows its checkmark.
    const auto expectChoicesHeard = [&](const std::string& screen) {
        int checked = 0;
        for (auto* item : shown(QStringLiteral("row"))) {
            if (!item->property("checkable").toBool()) continue;
            const std::string name = item->property("spokenText").toString().toStdString();
            const bool mark = item->property("accessory").toString() == QStringLiteral("checkmark");
            EXPECT_EQ(checkState(name), mark ? "checked" : "unchecked") << screen << ": " << name;
            checked += mark ? 1 : 0;
        }
        return checked;
    };

    openRow("Period", "Period");
    expectAllNamed("the period list");
    EXPECT_EQ(checkState("All entries"), "checked");
    EXPECT_EQ(checkState("This month"), "unchecked");
    EXPECT_EQ(expectChoicesHeard("the period list"), 1);

    openRow("Custom period", "Custom period");
    expectAllNamed("the custom period");
    EXPECT_THAT(names(QAccessible::ListItem), ElementsAre("Period start, not set", "Period end, not set"));
    click(shown(QStringLiteral("backButton")).at(0));
    waitForRest("Period");
    click(shown(QStringLiteral("backButton")).at(0));
    waitForRest("Report");

    openRow("Categories", "Categories");
    ASSERT_TRUE(eventually([&] { return row("Food") && row("Transport"); }));
    click(row("Food"));
    ASSERT_TRUE(eventually([&] { return row("Food")->property("accessory").toString() != QStringLiteral("checkmark"); }));
    expectAllNamed("the category filter");
    EXPECT_EQ(checkState("Food"), "unchecked");
    EXPECT_EQ(checkState("Transport"), "checked");
    EXPECT_EQ(expectChoicesHeard("the category filter"), 2);
    click(shown(QStringLiteral("backButton")).at(0));
    waitForRest("Report");

    openRow("By month and day", "By month and day");
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("bar")).empty(); }));
    expectAllNamed("By month and day");
    EXPECT_THAT(names(QAccessible::ListItem), ::testing::Contains(::testing::StartsWith(monthText(2024, 2) + ", ")));
    // A month's days, each row named by its day.
    const auto months = shown(QStringLiteral("row"));
    ASSERT_FALSE(months.empty());
    click(months.front());
    ASSERT_TRUE(eventually([&] { return barTitle() != "By month and day" && stacksIdle() && !shown(QStringLiteral("bar")).empty(); }));
    expectAllNamed("a month by day");
}

TEST_F(AccessibilityTest, TheMoreTabsScreensNameEveryControl) {
    windowSize = QSize(960, 680);
    start(true);
    hideKeypadByKey();
    click(shown(QStringLiteral("tab")).at(3));
    waitForRest("More");
    for (const char* title : {"Settings", "Export", "Cloud backup", "PIN lock", "Categories", "Batch changes"}) {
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

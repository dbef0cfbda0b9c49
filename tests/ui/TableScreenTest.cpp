// Table screens by keyboard and by the row menu, at a desktop size and a phone-like one: Delete
// and the menu do what the swipe and the tap do, Tab reaches the bar's buttons, a note of
// several lines stays in its row, and the journal's title and search field are in view.
#include <QElapsedTimer>
#include <QTimer>

#include <iostream>

#include "WindowFixture.h"

namespace purso::testing {
namespace {

struct WindowSize {
    const char* name;
    QSize size;
};

class TableScreenTest : public WindowTest, public ::testing::WithParamInterface<WindowSize> {
protected:
    // Starts the application and gives the window the size under test.
    void startSized() {
        start(true);
        window->resize(GetParam().size);
        ASSERT_TRUE(eventually([&] { return window->size() == GetParam().size; }));
        ASSERT_TRUE(eventually([&] { return window->contentItem()->width() == GetParam().size.width(); }));
    }

    void shot(const std::string& what) {
        const QString size = QString::fromLatin1(GetParam().name);
        const QString name = QString::fromStdString(what);
        screenshot(QStringLiteral("table-%1-%2-light").arg(name, size));
        frontEnd->appearance().setForced(Appearance::dark);
        screenshot(QStringLiteral("table-%1-%2-dark").arg(name, size));
        frontEnd->appearance().setForced(Appearance::light);
    }

    QQuickItem* list() const {
        const auto lists = shown(QStringLiteral("table"));
        return lists.empty() ? nullptr : lists.back();
    }

    std::string focusName() const {
        auto* item = window->activeFocusItem();
        if (!item) return "nothing";
        return std::string(item->metaObject()->className()) + " \"" + item->objectName().toStdString() + "\"";
    }

    // The rows have the keyboard (the list, not a field or a menu).
    bool rowsHaveKeyboard() const { return list() && list()->hasActiveFocus(); }

    // Opens the journal tab, whatever number of months it shows.
    void openJournal() {
        hideKeypadByKey();
        click(shown(QStringLiteral("tab")).at(1));
        ASSERT_TRUE(eventually([&] { return shownWith("largeTitle", "text", "Journal") && stacksIdle() && rowsHaveKeyboard(); }));
    }

    void openDay(int day) {
        openJournalTab();
        openRow(monthText(2024, 3), monthText(2024, 3));
        openRow(dayText(2024, 3, day), dayText(2024, 3, day));
        ASSERT_TRUE(eventually([&] { return rowsHaveKeyboard(); }));
    }

    std::vector<std::string> menuItems() const {
        std::vector<std::string> titles;
        for (const char* name : {"rowMenuOpen", "rowMenuDelete"})
            if (auto* item = shownMenuItem(name)) titles.push_back(item->property("text").toString().toStdString());
        return titles;
    }
    QQuickItem* shownMenuItem(const char* name) const {
        const auto items = shown(QString::fromLatin1(name));
        return items.empty() || items.front()->height() == 0 ? nullptr : items.front();
    }
    // The menu has come in (its transition over).
    bool menuAtRest() const {
        QQuickItem* item = shownMenuItem("rowMenuDelete");
        while (item && !item->inherits("QQuickPopupItem")) item = item->parentItem();
        return item && item->parent() && item->parent()->property("opened").toBool();
    }
    bool menuOpen() const {
        const auto items = shown(QStringLiteral("rowMenuDelete"));
        return !shown(QStringLiteral("rowMenuOpen")).empty() || !items.empty();
    }

    void rightClick(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, center(item));
    }

    // The scene rectangle of an item.
    static QRectF box(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
    // Whether `item` is wholly inside the list's visible part.
    bool inView(QQuickItem* item) const {
        auto* rows = list();
        if (!item || !rows || !item->isVisible()) return false;
        return box(rows).adjusted(-0.5, -0.5, 0.5, 0.5).contains(box(item));
    }
};

// Delete on the keyboard's row asks where the swipe asks (a day) and deletes at once where it
// does not (an entry); Cancel keeps the day.
TEST_P(TableScreenTest, DeleteOnARowDeletesAsTheSwipeDoes) {
    startSized();
    openJournalTab();
    openRow(monthText(2024, 3), monthText(2024, 3));
    ASSERT_TRUE(eventually([&] { return rowsHaveKeyboard(); }));

    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Down);
    ASSERT_FALSE(shown(QStringLiteral("focusRing")).empty()) << "the keyboard's row is marked";
    shot("row-focus");
    QTest::keyClick(window, Qt::Key_Delete);
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    EXPECT_EQ(shown(QStringLiteral("alertMessage")).at(0)->property("text").toString().toStdString(),
              "This day contains 1 entry. Are you sure you want to delete 1 entry?");
    EXPECT_THAT(alertActions(), ElementsAre("Delete", "Cancel"));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Cancel")));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("alertView")).empty() && rowsHaveKeyboard(); }))
        << "the keyboard is with " << focusName();
    EXPECT_EQ(storedNotes().size(), 6u);
    EXPECT_THAT(rowTitles(), ElementsAre(dayText(2024, 3, 14), dayText(2024, 3, 2)));

    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Delete);
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Delete")));
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{dayText(2024, 3, 14)}; }));
    EXPECT_THAT(storedNotes(), ElementsAre("February pay", "coffee with Ann", "lunch", "refund", "train"));

    openRow(dayText(2024, 3, 14), dayText(2024, 3, 14));
    ASSERT_TRUE(eventually([&] { return rowsHaveKeyboard(); }));
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Delete);
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{"Food: Coffee"}; }));
    EXPECT_FALSE(alertOpen()) << "an entry goes without a question, as by its swipe";
    EXPECT_THAT(storedNotes(), ElementsAre("February pay", "coffee with Ann", "refund", "train"));
}

// A right click, the Menu key and Shift+F10 open a row's menu: its tap and its delete. The menu
// holds the input while open; Escape closes it.
TEST_P(TableScreenTest, TheRowMenuOpensAndDeletesByMouseAndKeyboard) {
    startSized();
    openDay(14);

    rightClick(row("Food"));
    ASSERT_TRUE(eventually([&] { return menuItems() == std::vector<std::string>{"Edit", "Delete"} && menuAtRest(); }))
        << menuItems().size() << " items, focus with " << focusName();
    shot("row-menu");
    EXPECT_TRUE(eventually([&] { return window->activeFocusItem() == shownMenuItem("rowMenuOpen"); }))
        << "the keyboard is in the menu, not with " << focusName();
    // Going back is a window shortcut: not while the menu is open.
    QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(menuOpen());
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return !menuOpen() && rowsHaveKeyboard(); })) << "the keyboard is with " << focusName();
    EXPECT_EQ(barTitle(), dayText(2024, 3, 14)) << "still on the day";

    rightClick(row("Food"));
    ASSERT_TRUE(eventually([&] { return menuItems().size() == 2; }));
    click(shownMenuItem("rowMenuDelete"));
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{"Food: Coffee"}; }));
    EXPECT_FALSE(alertOpen());
    EXPECT_THAT(storedNotes(), ElementsAre("-", "February pay", "coffee with Ann", "refund", "train"));

    // By keyboard: the menu comes on the row the keyboard is on, Enter opens the entry.
    ASSERT_TRUE(eventually([&] { return rowsHaveKeyboard(); }));
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        QTest::keyClick(window, key, modifiers);
        ASSERT_TRUE(eventually([&] { return menuItems().size() == 2; })) << "key " << key;
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(eventually([&] { return !menuOpen() && rowsHaveKeyboard(); })) << "the keyboard is with " << focusName();
    }
    QTest::keyClick(window, Qt::Key_Menu);
    ASSERT_TRUE(eventually([&] { return menuItems().size() == 2; }));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return row("Category") && stacksIdle(); })) << "the entry screen";
    EXPECT_TRUE(eventually([&] { return !menuOpen(); }));
}

// The category list's "+" is reached by Tab, and Space on it opens the name screen.
TEST_P(TableScreenTest, TabReachesTheBarButtonOfTheCategoryList) {
    startSized();
    hideKeypadByKey();
    click(row("Category"));
    ASSERT_TRUE(eventually([&] { return barTitle() == "Category" && stacksIdle() && rowsHaveKeyboard(); }));
    auto* plus = shown(QStringLiteral("rightBarButton")).at(0);
    bool reached = false;
    for (int i = 0; i < 12 && !reached; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        reached = window->activeFocusItem() == plus;
    }
    ASSERT_TRUE(reached) << "Tab ends on " << (window->activeFocusItem() ? window->activeFocusItem()->metaObject()->className() : "nothing");
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(eventually([&] { return barTitle() == "Name" && stacksIdle(); }));
}

// A note of several lines shows on two, its first line and then the rest, in a row that holds
// them.
TEST_P(TableScreenTest, ANoteOfSeveralLinesStaysInItsRow) {
    prepare = [](AllDependencies& all) {
        ASSERT_TRUE(addNamed(all.storage(), -8, "Transport", at(2024, 3, 14, 18), "taxi home\nafter the concert\nwith Ann"));
    };
    startSized();
    openDay(14);
    ASSERT_TRUE(eventually([&] { return rowTitles().size() == 3; }));
    const auto rows = shown(QStringLiteral("rowSwipe"));
    ASSERT_EQ(rows.size(), 3u);
    const auto transport = std::find_if(rows.begin(), rows.end(), [](QQuickItem* item) {
        return item->parentItem()->parentItem()->property("title").toString() == QStringLiteral("Transport");
    });
    ASSERT_NE(transport, rows.end());
    auto* note = shownWith(QStringLiteral("subtitle"), "text", QStringLiteral("taxi home\nafter the concert with Ann"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->property("lineCount").toInt(), 2);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        EXPECT_LE(box(rows[i]).bottom(), box(rows[i + 1]).top() + 0.5) << "rows do not overlap";
    std::function<void(QQuickItem*)> inside = [&](QQuickItem* item) {
        for (auto* child : item->childItems()) {
            if (!child->isVisible()) continue;
            if (!child->inherits("QQuickText")) {
                inside(child);
                continue;
            }
            EXPECT_TRUE(box(*transport).adjusted(-0.5, -0.5, 0.5, 0.5).contains(box(child)))
                << child->property("text").toString().toStdString() << " leaves its row";
        }
    };
    inside(*transport);
    shot("day-note-lines");
}

// With many months the journal opens at its top: large title and search field in view. Ctrl+F
// from far down the list brings the field back and gives it the keyboard.
TEST_P(TableScreenTest, TheJournalOpensAtItsTitleAndFindShowsTheSearchField) {
    prepare = [](AllDependencies& all) {
        for (int month = 0; month < 40; ++month)
            ASSERT_TRUE(addNamed(all.storage(), -10, "Food", at(2020 + month / 12, month % 12 + 1, 10), "market"));
    };
    startSized();
    openJournal();
    ASSERT_TRUE(eventually([&] { return rowTitles().size() >= 8; }));
    auto* title = shownWith("largeTitle", "text", "Journal");
    auto* search = shown(QStringLiteral("searchField")).at(0);
    EXPECT_TRUE(eventually([&] { return inView(title) && inView(search); }))
        << "the large title at " << box(title).y() << ", the search field at " << box(search).y();
    shot("journal-months");

    // Far down the months, then Find.
    for (int i = 0; i < 40; ++i) QTest::keyClick(window, Qt::Key_Down);
    ASSERT_TRUE(eventually([&] { return !inView(search); }));
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] { return window->activeFocusItem() == search && inView(search); }))
        << "the field at " << box(search).y();
    shot("journal-find");
    QTest::keyClick(window, Qt::Key_M);
    ASSERT_TRUE(eventually([&] { return search->property("text").toString() == QStringLiteral("m"); }));
}

// A search over a large journal runs beside the window: the typed letter is in the field at once,
// the busy mark shows while the answer is sought, and the window goes on handling its events.
// The longest pause between two turns of the event loop is printed, not judged.
TEST_P(TableScreenTest, ASearchOverALargeJournalLeavesTheWindowFree) {
    prepare = [](AllDependencies& all) {
        auto& store = all.storage();
        ASSERT_TRUE(store.openImportContext());
        for (int i = 0; i < 30000; ++i)
            ASSERT_TRUE(store.importRecord({-1.0 - i % 100, "Food", std::nullopt, "market " + std::to_string(i),
                                            at(2020 + i % 5, i % 12 + 1, i % 28 + 1)}));
        store.commitImportContext();
        ASSERT_TRUE(store.save());
    };
    startSized();
    openJournal();
    auto* search = shown(QStringLiteral("searchField")).at(0);
    // Every table screen has a busy mark, hidden until it searches; only the journal's searches here.
    std::vector<QQuickItem*> marks;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (item->objectName() == QStringLiteral("searchBusy")) marks.push_back(item);
        for (auto* child : item->childItems()) visit(child);
    };
    visit(window->contentItem());
    ASSERT_FALSE(marks.empty());
    bool busyShown = false;
    for (auto* mark : marks)
        QObject::connect(mark, &QQuickItem::visibleChanged, [&, mark] { busyShown = busyShown || mark->isVisible(); });
    auto busyNow = [&] { return std::any_of(marks.begin(), marks.end(), [](QQuickItem* m) { return m->isVisible(); }); };
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });

    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] { return window->activeFocusItem() == search; }));
    clock.start();
    turns.start();
    QTest::keyClick(window, Qt::Key_7);
    EXPECT_EQ(search->property("text").toString(), QStringLiteral("7")) << "the letter shows at once";
    ASSERT_TRUE(eventually([&] { return !rowTitles().empty() && rowTitles().front() == "Food" && !busyNow(); }));
    turns.stop();
    EXPECT_TRUE(busyShown) << "the answer came later than the key, not inside its handling";
    std::cout << "longest pause of the window during the search: " << longest << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableScreenTest,
                         ::testing::Values(WindowSize{"desktop", QSize(1280, 800)}, WindowSize{"narrow", QSize(390, 780)}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace purso::testing

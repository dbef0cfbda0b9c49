// The window on a desktop: its shortcuts at a desktop size and at a phone's, the shortcuts
// sheet, nothing under a presentation, the geometry it remembers, the readable column, the
// keypad beside the tab bar and under the progress overlay, and the date wheels under the mouse
// wheel.
#include <set>

#include <QDate>
#include <QScreen>
#include <QSignalSpy>
#include <QWheelEvent>

#include "WindowFixture.h"
#include "model/Day.h"

namespace purso::testing {
namespace {

class DesktopWindowTest : public WindowTest {
protected:
    int selectedTab() const { return frontEnd->rootScreen()->property("selectedIndex").toInt(); }

    // Presses a key and waits for the tab it selects (the tabs change on the next turn).
    void pressForTab(Qt::Key key, Qt::KeyboardModifiers modifiers, int expected) {
        QTest::keyClick(window, key, modifiers);
        ASSERT_TRUE(eventually([&] { return selectedTab() == expected; }))
            << "key " << key << " with " << modifiers.toInt() << " gave tab " << selectedTab() << ", not " << expected;
    }

    QRectF sceneBox(QQuickItem* item) const {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    // The shortcuts sheet, open and at rest.
    bool sheetOpen() const {
        auto* sheet = window->findChild<QObject*>(QStringLiteral("shortcutsSheet"));
        return sheet && sheet->property("opened").toBool() && !shown(QStringLiteral("shortcutRow")).empty();
    }
    bool sheetClosed() const {
        auto* sheet = window->findChild<QObject*>(QStringLiteral("shortcutsSheet"));
        return sheet && !sheet->property("visible").toBool();
    }

    // Ends the application as the test's tear-down does, keeping the data folder.
    void stop() {
        frontEnd.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        window = nullptr;
    }

    // Starts the application again on the same data folder, as a second launch.
    void relaunch() {
        auto ports = AllDependencies::Ports::standard(mainQueue);
        app = std::make_unique<AppDelegate>(std::move(ports));
        launchFrontEnd();
        ASSERT_TRUE(eventually([&] { return window->contentItem()->size() == QSizeF(window->size()); }));
    }

    QRect available() const { return window->screen()->availableGeometry(); }

    std::optional<std::string> storedGeometry() const {
        return app->allDependencies().userDefaults().text(settingsKeys::kKeyWindowGeometry);
    }

    void wheel(QQuickItem* item, int notches) {
        const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QWheelEvent event(point, window->mapToGlobal(point.toPoint()), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &event);
    }

    Day::Data wheelsDay() const {
        auto index = [&](const char* name) { return shown(QString::fromLatin1(name)).at(0)->property("currentIndex").toInt(); };
        const int firstYear = shown(QStringLiteral("yearWheel")).at(0)->property("first").toInt();
        return {firstYear + index("yearWheel"), index("monthWheel") + 1, index("dayWheel") + 1};
    }

    std::string firstRowTitle() const {
        const auto titles = rowTitles();
        return titles.empty() ? "" : titles.front();
    }

    void screenshotBoth(const QString& name) {
        frontEnd->appearance().setForced(Appearance::light);
        screenshot(name + QStringLiteral("-light"));
        frontEnd->appearance().setForced(Appearance::dark);
        screenshot(name + QStringLiteral("-dark"));
        frontEnd->appearance().setForced(Appearance::light);
    }
};

// The same at a desktop's size and at a phone's.
class DesktopWindowSizes : public DesktopWindowTest, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override {
        DesktopWindowTest::SetUp();
        windowSize = GetParam();
    }
    QString sized(const char* name) const {
        return QStringLiteral("%1-%2x%3").arg(QLatin1String(name)).arg(windowSize.width()).arg(windowSize.height());
    }
};

TEST_P(DesktopWindowSizes, TheKeyboardSwitchesTabsFindsShowsTheShortcutsAndQuits) {
    start(true);
    ASSERT_TRUE(eventually([&] { return keypadUp(); })) << "a new entry opens the keypad by itself";

    // The keypad lies over the entry screen's rows, within its column, clear of the tab bar.
    const auto bars = shown(QStringLiteral("tabBar"));
    ASSERT_EQ(bars.size(), 1u);
    const QRectF keypad = sceneBox(shown(QStringLiteral("amountKeypad")).at(0));

    const QRectF bar = sceneBox(bars[0]);
    EXPECT_LE(keypad.bottom(), bar.top() + 0.5) << "the tab bar stays uncovered";
    EXPECT_LE(keypad.width(), 640.5);
    EXPECT_NEAR(keypad.center().x(), window->width() / 2.0, 1) << "centred with the column";
    screenshotBoth(sized("entry-keypad"));

    // A click on a tab while the keypad is up, at launch.
    click(shown(QStringLiteral("tab")).at(1));
    ASSERT_TRUE(eventually([&] { return selectedTab() == 1 && rowTitles().size() == 3; })) << "the journal's months";
    screenshotBoth(sized("journal"));

    // Ctrl+1 to Ctrl+4, Ctrl+Tab and Ctrl+Shift+Tab (round), Ctrl+N; no digit reaches the keypad.
    pressForTab(Qt::Key_1, Qt::ControlModifier, 0);
    pressForTab(Qt::Key_2, Qt::ControlModifier, 1);
    pressForTab(Qt::Key_3, Qt::ControlModifier, 2);
    pressForTab(Qt::Key_4, Qt::ControlModifier, 3);
    pressForTab(Qt::Key_1, Qt::ControlModifier, 0);
    pressForTab(Qt::Key_Tab, Qt::ControlModifier, 1);
    pressForTab(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 0);
    pressForTab(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3);
    pressForTab(Qt::Key_N, Qt::ControlModifier, 0);
    EXPECT_EQ(firstRowTitle(), "Tap to enter an amount") << "no digit typed by a shortcut";
    pressForTab(Qt::Key_2, Qt::ControlModifier, 1);
    ASSERT_TRUE(eventually([&] { return rowTitles().size() == 3; }));

    // Rows keep a readable width on a wide window.
    for (auto* item : shown(QStringLiteral("row"))) {
        EXPECT_LE(item->width(), 640.5);
        EXPECT_NEAR(sceneBox(item).center().x(), window->width() / 2.0, 1);
    }

    // Ctrl+F from another tab: the journal's search field, with the keyboard.
    pressForTab(Qt::Key_3, Qt::ControlModifier, 2);
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] {
        const auto fields = shown(QStringLiteral("searchField"));
        return selectedTab() == 1 && !fields.empty() && fields[0]->hasActiveFocus();
    })) << "the search field has the keyboard";
    for (const char key : std::string("coffee")) QTest::keyClick(window, key);
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{"Food: Coffee"}; }));

    // Ctrl+F on a month of the journal goes back to the months' search.
    QTest::keyClick(window, Qt::Key_Escape);
    click(shown(QStringLiteral("searchClear")).at(0));
    ASSERT_TRUE(eventually([&] { return rowTitles().size() == 3; }));
    openRow(monthText(2024, 3), monthText(2024, 3));
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] {
        const auto fields = shown(QStringLiteral("searchField"));
        return stacksIdle() && !fields.empty() && fields[0]->hasActiveFocus();
    }));

    // F1: the sheet of every shortcut, which holds the keyboard until Escape.
    QTest::keyClick(window, Qt::Key_F1);
    ASSERT_TRUE(eventually([&] { return sheetOpen(); }));
    EXPECT_GE(shown(QStringLiteral("shortcutRow")).size(), 10u);
    screenshotBoth(sized("shortcuts"));
    QTest::keyClick(window, Qt::Key_4, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedTab(), 1) << "no tab changes under the sheet";
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return sheetClosed(); }));

    // The bar's menu has it too.
    click(shown(QStringLiteral("menuButton")).at(0));
    ASSERT_TRUE(eventually([&] {
        const auto actions = shown(QStringLiteral("shortcutsAction"));
        auto* menu = actions.size() == 1 ? actions[0]->property("menu").value<QObject*>() : nullptr;
        return menu && menu->property("opened").toBool();
    }));
    click(shown(QStringLiteral("shortcutsAction")).at(0));
    ASSERT_TRUE(eventually([&] { return sheetOpen(); }));
    click(shown(QStringLiteral("shortcutsClose")).at(0));
    ASSERT_TRUE(eventually([&] { return sheetClosed(); }));

    // Ctrl+Q closes the window, as its close button does, and stores its geometry.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QSignalSpy closed(frontEnd.get(), &ui::FrontEnd::windowClosed);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] { return closed.count() == 1; }));
    EXPECT_FALSE(window->isVisible());
    QGuiApplication::setQuitOnLastWindowClosed(true);
    ASSERT_TRUE(storedGeometry().has_value());
    EXPECT_THAT(*storedGeometry(), ::testing::EndsWith(QStringLiteral(",%1,%2").arg(windowSize.width()).arg(windowSize.height()).toStdString()));
}

TEST_P(DesktopWindowSizes, TheIntroductionWrapsInItsColumnAndEnterStarts) {
    start(false);
    ASSERT_TRUE(eventually([&] { return shownWith("pageTitle", "text", "Quick entry") != nullptr; }));
    for (auto* title : shown(QStringLiteral("pageTitle"))) EXPECT_LE(title->width(), 640.5);
    auto* pages = dynamic_cast<OnboardingViewController*>(app->window()->rootViewController());
    ASSERT_NE(pages, nullptr);
    screenshotBoth(sized("introduction"));

    // Enter turns the pages, and on the last one starts.
    auto* pager = shown(QStringLiteral("pages")).at(0)->property("contentItem").value<QQuickItem*>();
    for (int page = 1; page <= 5; ++page) {
        ASSERT_TRUE(eventually([&] { return !pager->property("moving").toBool(); }));
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_TRUE(eventually([&] { return pages->currentPage() == page; })) << "page " << page;
    }
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("pageButton")).size() == 1; }));
    ASSERT_TRUE(eventually([&] {
        auto* title = shownWith("pageTitle", "text", "Locked with a PIN");
        return title && std::abs(sceneBox(title).center().x() - window->width() / 2.0) < 1;
    })) << "the last page at rest";
    screenshotBoth(sized("introduction-last"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("tab")).size() == 4; })) << "the main screens";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopWindowSizes, ::testing::Values(QSize(1280, 800), QSize(390, 780)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

// At a desktop size, in each language, every item of the bar's menus (the entry screen's and the
// window's) and of a row's menu shows its whole text, and the menu lies within the window.
class DesktopMenus : public DesktopWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The open menu an item with that object name belongs to, once it is open and at rest.
    QObject* openMenuOf(const QString& itemName) const {
        QObject* menu = nullptr;
        const bool open = eventually([&] {
            const auto items = shown(itemName);
            menu = items.empty() ? nullptr : items[0]->property("menu").value<QObject*>();
            return menu && menu->property("opened").toBool();
        });
        return open ? menu : nullptr;
    }

    static void collectTexts(QQuickItem* item, std::vector<QQuickItem*>& texts) {
        if (item->property("truncated").isValid()) texts.push_back(item);
        for (auto* child : item->childItems()) collectTexts(child, texts);
    }

    // Checks the menu's shown items; returns how many there are.
    int expectWhole(const std::string& what, QObject* menu) {
        const int count = menu->property("count").toInt();
        int shownItems = 0;
        for (int i = 0; i < count; ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            if (!item || !item->isVisible() || item->height() <= 0) continue;
            ++shownItems;
            const std::string text = item->property("text").toString().toStdString();
            std::vector<QQuickItem*> texts;
            collectTexts(item, texts);
            EXPECT_FALSE(texts.empty()) << what << ": " << text;
            for (auto* label : texts) EXPECT_FALSE(label->property("truncated").toBool()) << what << ": \"" << text << "\" cut short";
            const QRectF box = sceneBox(item);
            EXPECT_GE(box.left(), 0) << what << ": " << text;
            EXPECT_LE(box.right(), window->width()) << what << ": " << text;
        }
        return shownItems;
    }
};

TEST_P(DesktopMenus, EveryMenuItemShowsItsWholeText) {
    windowSize = QSize(1280, 800);
    setCurrentLanguage(GetParam());
    // The entry screen's menu offers the shake too.
    prepare = [](AllDependencies& all) { ASSERT_TRUE(all.userDefaults().set(settingsKeys::kKeyShakeToClear, true)); };
    start(true);
    ASSERT_TRUE(eventually([&] { return keypadUp(); }));

    click(shown(QStringLiteral("menuButton")).at(0));
    auto* entryMenu = openMenuOf(QStringLiteral("shortcutsAction"));
    ASSERT_NE(entryMenu, nullptr);
    EXPECT_EQ(expectWhole("the entry screen's menu", entryMenu), 2) << "the shake and the shortcuts";
    screenshotBoth(QStringLiteral("menu-entry-%1").arg(QLatin1String(GetParam())));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return !entryMenu->property("visible").toBool(); }));

    pressForTab(Qt::Key_2, Qt::ControlModifier, 1);
    ASSERT_TRUE(eventually([&] { return stacksIdle() && rowTitles().size() == 3; }));
    click(shown(QStringLiteral("menuButton")).at(0));
    auto* windowMenu = openMenuOf(QStringLiteral("shortcutsAction"));
    ASSERT_NE(windowMenu, nullptr);
    EXPECT_EQ(expectWhole("the window's menu", windowMenu), 1);
    screenshotBoth(QStringLiteral("menu-window-%1").arg(QLatin1String(GetParam())));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return !windowMenu->property("visible").toBool(); }));

    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, center(row(monthText(2024, 3))));
    auto* rowMenu = openMenuOf(QStringLiteral("rowMenuDelete"));
    ASSERT_NE(rowMenu, nullptr);
    EXPECT_EQ(expectWhole("a row's menu", rowMenu), 2);
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return !rowMenu->property("visible").toBool(); }));
}

INSTANTIATE_TEST_SUITE_P(Languages, DesktopMenus, ::testing::Values("en", "ru"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST_F(DesktopWindowTest, WindowShortcutsDoNothingUnderAnAlertOrTheOverlay) {
    start(true, true);
    hideKeypadByKey();
    const auto file = folder / "purso-export.csv";
    std::ofstream(file) << "exchange file bytes";
    frontEnd->openFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));

    QGuiApplication::setQuitOnLastWindowClosed(false);
    const auto tryEveryShortcut = [&] {
        for (const auto key : {Qt::Key_2, Qt::Key_Tab, Qt::Key_N, Qt::Key_F, Qt::Key_Q})
            QTest::keyClick(window, key, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_F1);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    tryEveryShortcut();
    EXPECT_EQ(selectedTab(), 0);
    EXPECT_TRUE(sheetClosed());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(alertOpen());

    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Add")));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("spinner")).size() == 1; }));
    tryEveryShortcut();
    EXPECT_EQ(selectedTab(), 0);
    EXPECT_TRUE(sheetClosed());
    EXPECT_TRUE(window->isVisible());
    QGuiApplication::setQuitOnLastWindowClosed(true);

    importService->requests.back().completion(true);
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("progressOverlay")).empty(); }));
    pressForTab(Qt::Key_2, Qt::ControlModifier, 1);
}

TEST_F(DesktopWindowTest, TheImportsOverlayLiesOverTheOpenKeypadAndItsRingMoves) {
    start(true, true);
    ASSERT_TRUE(eventually([&] { return keypadUp(); }));
    const auto file = folder / "purso-export.csv";
    std::ofstream(file) << "exchange file bytes";
    frontEnd->openFile(QString::fromStdString(file.string()));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Add")));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("spinner")).size() == 1; }));
    auto request = importService->requests.back();
    ASSERT_TRUE(keypadUp()) << "the keypad stays up under the import";

    request.progress(0.25);
    ASSERT_TRUE(eventually([&] {
        const auto overlays = shown(QStringLiteral("progressOverlay"));
        return shown(QStringLiteral("ring")).size() == 1 && overlays.size() == 1 && overlays[0]->opacity() == 1;
    }));
    // The overlay's box is drawn where the keypad lies, over it.
    auto* ring = shown(QStringLiteral("ring")).at(0);
    const QRect box = sceneBox(ring).toAlignedRect();
    const QRectF keypad = sceneBox(shown(QStringLiteral("amountKeypad")).at(0));

    ASSERT_TRUE(keypad.intersects(box)) << "the box is over the keypad at this size";
    const QPoint inBox(box.left() + 4, box.center().y());
    ASSERT_TRUE(keypad.contains(inBox));
    QImage first = window->grabWindow();
    EXPECT_EQ(first.pixelColor(inBox).rgb(), frontEnd->appearance().overlayBox().rgb()) << "the box, not a key";
    screenshot(QStringLiteral("import-over-keypad-light"));

    request.progress(0.75);
    ASSERT_TRUE(eventually([&] { return window->grabWindow().copy(box) != first.copy(box); })) << "the ring moved";
    request.completion(true);
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("progressOverlay")).empty(); }));
    EXPECT_TRUE(keypadUp());
}

TEST_F(DesktopWindowTest, AFirstLaunchOpensCentredAndTheGeometryIsRememberedAndChecked) {
    windowSize = QSize();
    start(true);
    ASSERT_TRUE(eventually([&] { return window->contentItem()->size() == QSizeF(window->size()); }));
    const QRect screen = available();
    const QRect first = window->geometry();
    EXPECT_EQ(first, ui::WindowGeometry::defaultGeometry(screen));
    EXPECT_TRUE(screen.contains(first));
    EXPECT_LE(std::abs(first.center().x() - screen.center().x()), 1) << "centred";
    EXPECT_LE(std::abs(first.center().y() - screen.center().y()), 1);
    EXPECT_GE(first.width(), std::min(900, screen.width() * 8 / 10)) << "a desktop size";

    // Moved and resized, then closed: the next launch opens there.
    const QRect moved(screen.x() + 30, screen.y() + 40, std::min(600, screen.width() - 60), std::min(560, screen.height() - 60));
    ASSERT_TRUE(settleGeometry(moved));
    stop();
    relaunch();
    EXPECT_EQ(window->geometry(), moved);
    EXPECT_FALSE(window->windowStates().testFlag(Qt::WindowMaximized));

    // Maximised: it opens maximised, and its normal geometry is still the one it had.
    window->showMaximized();
    ASSERT_TRUE(eventually([&] { return window->windowStates().testFlag(Qt::WindowMaximized); }));
    stop();
    relaunch();
    ASSERT_TRUE(eventually([&] { return window->windowStates().testFlag(Qt::WindowMaximized); }));
    EXPECT_EQ(storedGeometry(), QStringLiteral("%1,%2,%3,%4").arg(moved.x()).arg(moved.y()).arg(moved.width()).arg(moved.height()).toStdString());
    window->showNormal();
    ASSERT_TRUE(eventually([&] { return !window->windowStates().testFlag(Qt::WindowMaximized); }));
    EXPECT_EQ(window->geometry(), moved);

    // A stored geometry that cannot be used gives the first launch's.
    for (const char* bad : {"garbage", "1,2,3", "10,20,,40", "99999,99999,800,600", "-5000,-5000,400,400",
                            "0,0,100000,500", "0,0,10,10", "0,0,-800,-600"}) {
        stop();
        prepare = [bad](AllDependencies& all) {
            ASSERT_TRUE(all.userDefaults().set(settingsKeys::kKeyWindowGeometry, std::string(bad)));
            ASSERT_TRUE(all.userDefaults().set(settingsKeys::kKeyWindowMaximized, false));
        };
        relaunch();
        EXPECT_EQ(window->geometry(), first) << bad;
    }

    // One larger than the screen, partly on it, is brought onto it.
    stop();
    prepare = [&](AllDependencies& all) {
        const std::string large = QStringLiteral("%1,%2,%3,%4")
                                      .arg(screen.x() - 100)
                                      .arg(screen.y() + 10)
                                      .arg(screen.width() + 500)
                                      .arg(screen.height() + 500)
                                      .toStdString();
        ASSERT_TRUE(all.userDefaults().set(settingsKeys::kKeyWindowGeometry, large));
    };
    relaunch();
    EXPECT_EQ(window->frameGeometry(), screen) << "the window and its frame on the screen";
}

TEST_F(DesktopWindowTest, TheMouseWheelTurnsTheDateWheelsAStepANotch) {
    windowSize = QSize(1280, 800);
    prepare = [](AllDependencies& all) {
        ASSERT_TRUE(all.userDefaults().set(settingsKeys::kKeyQuickInputDisabled, true));
    };
    start(true);
    ASSERT_TRUE(eventually([&] { return row("Date") && stacksIdle(); }));
    click(row("Date"));
    ASSERT_TRUE(eventually([&] { return barTitle() == "Date" && stacksIdle() && shown(QStringLiteral("dateWheels")).size() == 1; }));
    const Day::Data today = wheelsDay();
    auto* days = shown(QStringLiteral("dayWheel")).at(0);
    auto* months = shown(QStringLiteral("monthWheel")).at(0);
    auto* years = shown(QStringLiteral("yearWheel")).at(0);

    // Down a notch: the next day; up two: the day before today (round within the month).
    wheel(days, -1);
    const auto lengthOf = [](int year, int month) {
        return QDate(year, month, 1).daysInMonth();
    };
    const int length = lengthOf(today.year, today.month);
    ASSERT_TRUE(eventually([&] { return wheelsDay().day == today.day % length + 1; })) << wheelsDay().day;
    wheel(days, 2);
    ASSERT_TRUE(eventually([&] { return wheelsDay().day == (today.day + length - 2) % length + 1; })) << wheelsDay().day;
    wheel(days, -1);
    ASSERT_TRUE(eventually([&] { return wheelsDay() == today; }));

    // Months and years, both ways.
    wheel(months, 1);
    ASSERT_TRUE(eventually([&] { return wheelsDay().month == (today.month + 10) % 12 + 1; }));
    wheel(months, -1);
    ASSERT_TRUE(eventually([&] { return wheelsDay().month == today.month; }));
    wheel(years, -1);
    ASSERT_TRUE(eventually([&] { return wheelsDay().year == today.year + 1; }));
    wheel(years, 1);
    ASSERT_TRUE(eventually([&] { return wheelsDay() == today; }));
    screenshot(QStringLiteral("date-wheels-1280x800-light"));
}

TEST_F(DesktopWindowTest, BackspaceOnTheEntryScreenOpensTheKeypadAndDeletesTheLastDigit) {
    windowSize = QSize(1280, 800);
    prepare = [](AllDependencies& all) {
        ASSERT_TRUE(all.userDefaults().set(settingsKeys::kKeyQuickInputDisabled, true));
    };
    start(true);
    ASSERT_TRUE(eventually([&] { return row("Date") && stacksIdle(); }));
    for (const char key : std::string("125")) QTest::keyClick(window, key);
    ASSERT_TRUE(eventually([&] { return keypadUp() && firstRowTitle().find("125") != std::string::npos; }));
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("amountKeypad")).empty(); }));

    QTest::keyClick(window, Qt::Key_Backspace);
    ASSERT_TRUE(eventually([&] { return keypadUp(); }));
    EXPECT_NE(firstRowTitle().find("12"), std::string::npos) << firstRowTitle();
    EXPECT_EQ(firstRowTitle().find("125"), std::string::npos) << firstRowTitle();
}

TEST_F(DesktopWindowTest, TabReachesTheButtonsWithARing) {
    windowSize = QSize(1280, 800);
    start(true);
    ASSERT_TRUE(eventually([&] { return keypadUp(); }));
    std::set<std::string> reached;
    bool ringShown = true;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        auto* focus = window->activeFocusItem();
        if (!focus) continue;
        const std::string name = focus->objectName().toStdString();
        reached.insert(name);
        if (name == "keypadKey" || name == "tab" || name == "menuButton") {
            auto* ring = descendant(focus, QStringLiteral("focusRing"));
            ringShown = ringShown && ring && ring->isVisible();
        }
    }
    EXPECT_TRUE(reached.count("keypadKey")) << "the keypad's keys";
    EXPECT_TRUE(reached.count("tab")) << "the tabs";
    EXPECT_TRUE(reached.count("menuButton")) << "the bar's menu";
    EXPECT_TRUE(ringShown) << "each with its ring";
    screenshot(QStringLiteral("focus-ring-1280x800-light"));
}

}  // namespace
}  // namespace purso::testing

// The window offscreen, started as `purso` starts it (standard ports on a temporary data
// folder) over a real store, and driven by the mouse, touch and keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QMimeData>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <unicode/locid.h>

#include "UiTestWarnings.h"
#include "app/AppDelegate.h"
#include "app/CircularProgressViewController.h"
#include "app/OnboardingViewController.h"
#include "app/Window.h"
#include "model/DateFunctions.h"
#include "model/PeriodStringFormatter.h"
#include "settings/LocalizedText.h"
#include "settings/SettingsKeys.h"
#include "support/FakeImportService.h"
#include "support/TempFolder.h"
#include "ui/FrontEnd.h"
#include "ui/QtMainQueue.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;

// Long enough for any transition; conditions are polled, never waited out.
constexpr int kTimeout = 5000;

TimeStamp at(int y, int mo, int d, int h = 12) { return *makeTimeStamp(y, mo, d, h, 0, 0); }

std::string monthText(int y, int m) {
    return PeriodStringFormatterImplementation().monthText(y, m, icu::Locale::getDefault());
}
std::string dayText(int y, int m, int d) {
    return PeriodStringFormatterImplementation().dayText(y, m, d, DayStringFormat::full, icu::Locale::getDefault());
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        qputenv("PURSO_DATA_DIR", QByteArray::fromStdString(folder.path().string()));
        takeQtWarnings();
    }

    void TearDown() override {
        frontEnd.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        mainQueue.reset();
        qunsetenv("PURSO_DATA_DIR");
        for (const auto& warning : takeQtWarnings()) ADD_FAILURE() << "Qt warning: " << warning;
    }

    // Starts the application as main() does, on a store holding a few entries.
    void start(bool introductionSeen, bool fakeImport = false) {
        mainQueue = std::make_shared<ui::QtMainQueue>();
        auto ports = AllDependencies::Ports::standard(mainQueue);
        if (fakeImport) ports.makeImportService = [this](AllDependencies&) { return importService; };
        app = std::make_unique<AppDelegate>(std::move(ports));
        if (introductionSeen) {
            ASSERT_TRUE(app->allDependencies().userDefaults().set(settingsKeys::kKeyShouldShowOnboarding, true));
        }
        fill();
        frontEnd = std::make_unique<ui::FrontEnd>(*app);
        ASSERT_TRUE(frontEnd->launch());
        window = frontEnd->window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->size(), QSize(390, 780)) << "a phone-like window";
    }

    void fill() {
        auto& store = app->allDependencies().storage();
        for (const char* name : {"Food", "Salary", "Transport"}) ASSERT_TRUE(store.createCategory(name));
        ASSERT_TRUE(store.createSubcategory("Coffee", category("Food").id));
        add(-4.2, "Food", at(2024, 3, 14, 9), "coffee with Ann", "Coffee");
        add(-12.5, "Food", at(2024, 3, 14, 13), "lunch");
        add(-2.5, "Transport", at(2024, 3, 2));
        add(2500, "Salary", at(2024, 2, 28), "February pay");
        add(12.5, "Salary", at(2024, 2, 3), "refund");
        add(-31, "Transport", at(2024, 1, 20), "train");
    }

    Category category(const std::string& name) {
        const auto categories = app->allDependencies().storage().categories();
        for (const auto& c : categories.value())
            if (c.data.name == name) return c;
        throw std::runtime_error("no category " + name);
    }

    void add(double amount, const std::string& categoryName, TimeStamp date, std::optional<std::string> note = std::nullopt,
             std::optional<std::string> subcategory = std::nullopt) {
        auto& store = app->allDependencies().storage();
        const Category owner = category(categoryName);
        std::optional<Subcategory> sub;
        if (subcategory) {
            const auto subcategories = store.subcategories(owner.id);
            for (const auto& s : subcategories.value())
                if (s.data.name == *subcategory) sub = s;
        }
        ASSERT_TRUE(store.addRecord({amount, owner, sub, note, date}));
    }

    std::vector<std::string> storedNotes() {
        std::vector<std::string> notes;
        const auto records = app->allDependencies().storage().allRecords();
        for (const auto& record : *records.value()) notes.push_back(record.data.note.value_or("-"));
        std::sort(notes.begin(), notes.end());
        return notes;
    }

    // Items on screen with that object name, top to bottom.
    std::vector<QQuickItem*> shown(const QString& objectName) const {
        std::vector<QQuickItem*> found;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (!item->isVisible()) return;
            if (item->objectName() == objectName) {
                const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
                if (box.intersects(QRectF(QPointF(0, 0), window->size()))) found.push_back(item);
            }
            for (auto* child : item->childItems()) visit(child);
        };
        visit(window->contentItem());
        std::stable_sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }

    QQuickItem* shownWith(const QString& objectName, const char* property, const QString& value) const {
        for (auto* item : shown(objectName))
            if (item->property(property).toString() == value) return item;
        return nullptr;
    }

    QQuickItem* row(const std::string& title) const {
        return shownWith(QStringLiteral("row"), "title", QString::fromStdString(title));
    }

    std::vector<std::string> rowTitles() const {
        std::vector<std::string> titles;
        for (auto* item : shown(QStringLiteral("row"))) titles.push_back(item->property("title").toString().toStdString());
        return titles;
    }

    std::string barTitle() const {
        const auto titles = shown(QStringLiteral("barTitle"));
        return titles.empty() ? "" : titles.front()->property("text").toString().toStdString();
    }

    bool stacksIdle() const {
        for (auto* stack : shown(QStringLiteral("stack")))
            if (stack->property("busy").toBool()) return false;
        return true;
    }

    // Waits until `condition` holds, handling events meanwhile; false after the time-out.
    static bool eventually(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kTimeout); }

    QPoint center(QQuickItem* item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void click(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, center(item));
    }

    // A drag from right to left across most of the item, as a user opens a row's delete button.
    void mouseSwipeLeft(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        const QPointF start = item->mapToScene(QPointF(item->width() * 0.85, item->height() / 2));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start.toPoint());
        for (int step = 1; step <= 12; ++step)
            QTest::mouseMove(window, (start - QPointF(step * 20, 0)).toPoint(), 10);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, (start - QPointF(240, 0)).toPoint(), 10);
    }

    void touchSwipeLeft(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        static QPointingDevice* touchScreen = QTest::createTouchDevice();
        const QPointF start = item->mapToScene(QPointF(item->width() * 0.85, item->height() / 2));
        QTest::touchEvent(window, touchScreen).press(0, start.toPoint());
        for (int step = 1; step <= 12; ++step)
            QTest::touchEvent(window, touchScreen).move(0, (start - QPointF(step * 20, 0)).toPoint());
        QTest::touchEvent(window, touchScreen).release(0, (start - QPointF(240, 0)).toPoint());
    }

    static QQuickItem* descendant(QQuickItem* item, const QString& objectName) {
        if (item->objectName() == objectName) return item;
        for (auto* child : item->childItems())
            if (auto* found = descendant(child, objectName)) return found;
        return nullptr;
    }

    // Closed and at rest: the row has been made anew, without its delete button.
    bool rowClosed(const std::string& title) const {
        auto* item = row(title);
        auto* delegate = item ? descendant(item, QStringLiteral("rowSwipe")) : nullptr;
        auto* swipe = delegate ? delegate->property("swipe").value<QObject*>() : nullptr;
        return swipe && swipe->property("position").toDouble() == 0 && !descendant(item, QStringLiteral("deleteButton"));
    }

    std::vector<std::string> alertActions() const {
        std::vector<std::string> titles;
        for (auto* button : shown(QStringLiteral("alertAction")))
            titles.push_back(button->property("text").toString().toStdString());
        return titles;
    }

    bool alertOpen() const {
        const auto alerts = shown(QStringLiteral("alertView"));
        return !alerts.empty() && alerts.front()->property("opened").toBool();
    }

    void openJournalTab() {
        const auto tabs = shown(QStringLiteral("tab"));
        ASSERT_EQ(tabs.size(), 4u);
        click(tabs[1]);
        ASSERT_TRUE(eventually([&] { return shownWith("largeTitle", "text", "Journal") && rowTitles().size() == 3; }))
            << "the journal's months";
    }

    void openRow(const std::string& title, const std::string& screenTitle) {
        click(row(title));
        ASSERT_TRUE(eventually([&] { return barTitle() == screenTitle && stacksIdle(); })) << "opening " << title;
    }

    void screenshot(const QString& name) {
        QDir().mkpath(QStringLiteral(PURSO_UI_SCREENSHOT_DIR));
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(QStringLiteral(PURSO_UI_SCREENSHOT_DIR "/%1.png").arg(name)));
    }

    TempFolder folder;
    std::shared_ptr<ui::QtMainQueue> mainQueue;
    std::shared_ptr<FakeImportService> importService = std::make_shared<FakeImportService>();
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<ui::FrontEnd> frontEnd;
    QQuickWindow* window = nullptr;
};

TEST_F(WindowTest, BrowsesTheJournalSearchesAndSwipeDeletesAnEntryWithTheMouse) {
    start(true);

    // Four tabs, titled and with icons the theme has.
    std::vector<std::string> tabTitles;
    for (auto* tab : shown(QStringLiteral("tab"))) tabTitles.push_back(tab->property("text").toString().toStdString());
    EXPECT_THAT(tabTitles, ElementsAre("New entry", "Journal", "Reports", "More"));
    for (auto* tab : frontEnd->rootScreen()->property("tabs").value<QList<QObject*>>()) {
        const QString icon = tab->property("tabIcon").toString();
        EXPECT_TRUE(!icon.isEmpty() && QIcon::hasThemeIcon(icon)) << "icon " << icon.toStdString();
    }

    openJournalTab();
    EXPECT_THAT(rowTitles(), ElementsAre(monthText(2024, 3), monthText(2024, 2), monthText(2024, 1)));
    screenshot(QStringLiteral("journal-light"));
    frontEnd->appearance().setForced(Appearance::dark);
    screenshot(QStringLiteral("journal-dark"));
    frontEnd->appearance().setForced(Appearance::light);

    // Search by note, then back to the months.
    click(shown(QStringLiteral("searchField")).at(0));
    for (const char key : std::string("coffee")) QTest::keyClick(window, key);
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{"Food: Coffee"}; }));
    ASSERT_EQ(shown(QStringLiteral("sectionHeader")).size(), 1u);
    EXPECT_EQ(shown(QStringLiteral("sectionHeader"))[0]->childItems().at(0)->property("text").toString().toStdString(),
              dayText(2024, 3, 14));
    screenshot(QStringLiteral("journal-search-light"));
    click(shown(QStringLiteral("searchClear")).at(0));
    ASSERT_TRUE(eventually([&] { return rowTitles().size() == 3; }));

    openRow(monthText(2024, 3), monthText(2024, 3));
    EXPECT_THAT(rowTitles(), ElementsAre(dayText(2024, 3, 14), dayText(2024, 3, 2)));
    openRow(dayText(2024, 3, 14), dayText(2024, 3, 14));
    EXPECT_THAT(rowTitles(), ElementsAre("Food", "Food: Coffee"));
    EXPECT_TRUE(shown(QStringLiteral("sectionHeader")).empty()) << "a day's one section has no header";
    screenshot(QStringLiteral("day-light"));

    // An entry goes at once, without a question.
    mouseSwipeLeft(row("Food"));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("deleteButton")).size() == 1; }));
    click(shown(QStringLiteral("deleteButton")).at(0));
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{"Food: Coffee"}; }));
    EXPECT_FALSE(alertOpen());
    EXPECT_THAT(storedNotes(), ElementsAre("-", "February pay", "coffee with Ann", "refund", "train"));

    // Back on the month, the day counts one entry less.
    click(shown(QStringLiteral("backButton")).at(0));
    ASSERT_TRUE(eventually([&] { return barTitle() == monthText(2024, 3) && stacksIdle(); }));
    EXPECT_THAT(rowTitles(), ElementsAre(dayText(2024, 3, 14), dayText(2024, 3, 2)));
}

TEST_F(WindowTest, DeletingADayBySwipeOnATouchScreenAsksFirst) {
    start(true);
    openJournalTab();
    openRow(monthText(2024, 3), monthText(2024, 3));

    touchSwipeLeft(row(dayText(2024, 3, 2)));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("deleteButton")).size() == 1; }));
    click(shown(QStringLiteral("deleteButton")).at(0));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    EXPECT_EQ(shown(QStringLiteral("alertMessage")).at(0)->property("text").toString().toStdString(),
              "This day contains 1 entry. Are you sure you want to delete 1 entry?");
    EXPECT_THAT(alertActions(), ElementsAre("Delete", "Cancel"));
    screenshot(QStringLiteral("delete-day-alert-light"));

    // Cancel: the day stays and its row closes.
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Cancel")));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("alertView")).empty() && rowClosed(dayText(2024, 3, 2)); }));
    EXPECT_EQ(storedNotes().size(), 6u);

    touchSwipeLeft(row(dayText(2024, 3, 2)));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("deleteButton")).size() == 1; }));
    click(shown(QStringLiteral("deleteButton")).at(0));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Delete")));
    ASSERT_TRUE(eventually([&] { return rowTitles() == std::vector<std::string>{dayText(2024, 3, 14)}; }));
    EXPECT_THAT(storedNotes(), ElementsAre("February pay", "coffee with Ann", "lunch", "refund", "train"))
        << "the entry of 2 March went with its day";
}

TEST_F(WindowTest, AFileDroppedOnTheWindowIsImportedUnderTheProgressOverlay) {
    start(true, true);
    const auto file = folder / "purso-export.csv";
    std::ofstream(file) << "exchange file bytes";

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    const QPoint point(195, 400);
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);

    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    EXPECT_THAT(alertActions(), ElementsAre("Replace", "Add", "Merge", "Cancel"));
    screenshot(QStringLiteral("import-choice-light"));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Add")));

    ASSERT_TRUE(eventually([&] { return !importService->requests.empty() && shown(QStringLiteral("spinner")).size() == 1; }));
    auto request = importService->requests.back();
    EXPECT_EQ(request.policy, ImportPolicy::add);
    EXPECT_EQ(request.data, "exchange file bytes");

    request.progress(0.6);
    ASSERT_TRUE(eventually([&] {
        const auto overlays = shown(QStringLiteral("progressOverlay"));
        return shown(QStringLiteral("ring")).size() == 1 && overlays.size() == 1 && overlays[0]->opacity() == 1;
    })) << "the overlay faded in, with its ring";
    EXPECT_TRUE(shown(QStringLiteral("spinner")).empty());
    frontEnd->appearance().setForced(Appearance::dark);
    screenshot(QStringLiteral("import-progress-dark"));
    frontEnd->appearance().setForced(Appearance::light);

    request.completion(true);
    ASSERT_TRUE(eventually([&] {
        const auto marks = shown(QStringLiteral("successMark"));
        return marks.size() == 1 && marks[0]->scale() == 1;
    }));
    screenshot(QStringLiteral("import-success-light"));
    // The mark stays a moment, then the overlay goes by itself.
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("progressOverlay")).empty(); }));
}

TEST_F(WindowTest, FirstLaunchShowsTheIntroductionPagesUntilTheLastPageButton) {
    start(false);
    auto* pages = dynamic_cast<OnboardingViewController*>(app->window()->rootViewController());
    ASSERT_NE(pages, nullptr);

    ASSERT_TRUE(eventually([&] { return shownWith("pageTitle", "text", "Quick entry") != nullptr; }));
    EXPECT_EQ(shown(QStringLiteral("pageIndicator")).at(0)->property("count").toInt(), 6);
    EXPECT_TRUE(shown(QStringLiteral("pageButton")).empty()) << "pages 1 to 5 have no button";
    EXPECT_EQ(shown(QStringLiteral("skipButton")).at(0)->property("text").toString(), QStringLiteral("Skip"));
    screenshot(QStringLiteral("onboarding-first-light"));

    mouseSwipeLeft(shown(QStringLiteral("pages")).at(0));
    ASSERT_TRUE(eventually([&] { return pages->currentPage() == 1; })) << "the swipe reached the screen";
    auto* pager = shown(QStringLiteral("pages")).at(0)->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(eventually([&] { return !pager->property("moving").toBool(); })) << "the pages at rest";
    for (int i = 0; i < 4; ++i) QTest::keyClick(window, Qt::Key_Right);
    ASSERT_TRUE(eventually([&] { return pages->currentPage() == 5 && shown(QStringLiteral("pageButton")).size() == 1; }));
    EXPECT_EQ(shown(QStringLiteral("pageButton")).at(0)->property("text").toString(), QStringLiteral("Start using Purso"));
    frontEnd->appearance().setForced(Appearance::dark);
    ASSERT_TRUE(eventually([&] {
        auto* title = shownWith("pageTitle", "text", "Locked with a PIN");
        return title && std::abs(title->mapToScene(QPointF()).x() - 30) < 1;
    })) << "the last page at rest";
    screenshot(QStringLiteral("onboarding-last-dark"));

    click(shown(QStringLiteral("pageButton")).at(0));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("tab")).size() == 4; })) << "the main screens";
    EXPECT_EQ(app->allDependencies().userDefaults().boolean(settingsKeys::kKeyShouldShowOnboarding), true);
}

}  // namespace
}  // namespace purso::testing

#pragma once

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
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <unicode/locid.h>

#include "UiTestWarnings.h"
#include "app/AppDelegate.h"
#include "kit/Window.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "model/DateFunctions.h"
#include "model/PeriodStringFormatter.h"
#include "onboarding/OnboardingViewController.h"
#include "settings/SettingsKeys.h"
#include "support/FakeImportService.h"
#include "support/StoreByName.h"
#include "support/TempFolder.h"
#include "text/LocalizedText.h"
#include "ui/FrontEnd.h"
#include "ui/QtMainQueue.h"
#include "ui/QuickFileSaveDialog.h"

namespace purso::testing {

using ::testing::ElementsAre;

// Long enough for any transition; conditions are polled, never waited out.
constexpr int kTimeout = 5000;

inline TimeStamp at(int y, int mo, int d, int h = 12) { return *makeTimeStamp(y, mo, d, h, 0, 0); }

inline std::string monthText(int y, int m) {
    return IcuPeriodStringFormatter().monthText(y, m, icu::Locale::getDefault());
}
inline std::string dayText(int y, int m, int d) {
    return IcuPeriodStringFormatter().dayText(y, m, d, DayStringFormat::full, icu::Locale::getDefault());
}

class WindowTest : public ::testing::Test {
protected:
    // Runs purso-cli on the window's data folder to its end; its standard output.
    QString cli(const QStringList& arguments) {
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PURSO_DATA_DIR"), QString::fromStdString(folder.path().string()));
        environment.insert(QStringLiteral("PURSO_CLOUD_DIR"), QString::fromStdString((folder / "cloud").string()));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PURSO_CLI_PATH), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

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
        // A PIN's verifier that is quick to make and check.
        ports.pinHashCost = PinHashCost::cheapest();
        if (fakeImport) ports.makeImportService = [this](AllDependencies&) { return importService; };
        fileSaveDialog = std::make_shared<ui::QuickFileSaveDialog>(ports.dataFolder);
        ports.fileSaveDialog = fileSaveDialog;
        app = std::make_unique<AppDelegate>(std::move(ports));
        if (introductionSeen) {
            ASSERT_TRUE(app->allDependencies().userDefaults().set(settingsKeys::kKeyShouldShowOnboarding, true));
        }
        fill();
        launchFrontEnd();
        // The window at the size the test is written for (the front end's own geometry when
        // windowSize is not valid).
        if (windowSize.isValid()) {
            ASSERT_TRUE(settleGeometry(QRect(window->position(), windowSize)));
        }
    }

    // Starts the front end over `app` (after `prepare`) and waits until its window is shown.
    void launchFrontEnd() {
        if (prepare) prepare(app->allDependencies());
        frontEnd = std::make_unique<ui::FrontEnd>(*app);
        ASSERT_TRUE(frontEnd->launch());
        window = frontEnd->window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // Gives the window that geometry (its size when only a size is asked for) and waits until
    // its content has it; again if the platform's news of an earlier geometry came later.
    bool settleGeometry(const QRect& geometry) {
        return eventually([&] {
            if (window->geometry() != geometry) window->setGeometry(geometry);
            return window->geometry() == geometry && window->contentItem()->size() == QSizeF(geometry.size());
        });
    }

    void fill() {
        addSampleJournal(app->allDependencies().storage());
        add(-31, "Transport", at(2024, 1, 20), "train");
    }

    Category category(const std::string& name) { return categoryNamed(app->allDependencies().storage(), name); }

    void add(double amount, const std::string& categoryName, TimeStamp date, std::optional<std::string> note = std::nullopt,
             std::optional<std::string> subcategory = std::nullopt) {
        ASSERT_TRUE(addNamed(app->allDependencies().storage(), amount, categoryName, date, note, subcategory));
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

    // The keypad, at rest on screen (false while it slides or when it is down).
    bool keypadUp() const {
        const auto keypads = shown(QStringLiteral("amountKeypad"));
        if (keypads.empty()) return false;
        auto* keypad = keypads.front();
        auto* layer = keypad->parentItem();
        return layer && std::abs(keypad->y() + keypad->height() - layer->height()) < 0.5;
    }

    // The new-entry tab opens its keypad by itself, over its rows: Escape puts it away.
    void hideKeypadByKey() {
        ASSERT_TRUE(eventually([&] { return keypadUp(); })) << "the keypad came up";
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("amountKeypad")).empty(); })) << "the keypad went down";
    }

    void openJournalTab() {
        hideKeypadByKey();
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

    QImage screenshot(const QString& name) {
        QDir().mkpath(QStringLiteral(PURSO_UI_SCREENSHOT_DIR));
        const QImage image = window->grabWindow();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QStringLiteral(PURSO_UI_SCREENSHOT_DIR "/%1.png").arg(name)));
        return image;
    }

    // The window as it is, then in the dark appearance: "<name>-light.png" and "<name>-dark.png".
    // The window's own background (its bottom left corner, above the tab bar's line) must follow.
    void screenshotsLightAndDark(const QString& name) {
        const QImage light = screenshot(name + QStringLiteral("-light"));
        frontEnd->appearance().setForced(Appearance::dark);
        const QImage dark = screenshot(name + QStringLiteral("-dark"));
        frontEnd->appearance().setForced(Appearance::light);
        const QPoint corner(2, light.height() / 2);
        if (!light.isNull() && !dark.isNull())
            EXPECT_LT(dark.pixelColor(corner).lightness(), light.pixelColor(corner).lightness())
                << name.toStdString() << ": the dark appearance is not darker";
    }

    // The value text of the row of that title; empty when there is none.
    std::string rowValue(const std::string& title) const {
        auto* item = row(title);
        auto* value = item ? descendant(item, QStringLiteral("valueText")) : nullptr;
        return value ? value->property("text").toString().toStdString() : "";
    }

    // The title of the row the keyboard is on.
    std::string keyboardRow() const {
        for (auto* item : shown(QStringLiteral("row")))
            if (item->property("keyboardCurrent").toBool()) return item->property("title").toString().toStdString();
        return "";
    }

    // Down or Up until the keyboard is on the row of that title.
    void moveKeyboardTo(const std::string& title) {
        while (keyboardRow() != title) {
            const auto before = keyboardRow();
            auto* current = before.empty() ? nullptr : row(before);
            const bool up = current && row(title) && row(title)->mapToScene(QPointF()).y() < current->mapToScene(QPointF()).y();
            QTest::keyClick(window, up ? Qt::Key_Up : Qt::Key_Down);
            ASSERT_TRUE(eventually([&] { return keyboardRow() != before; })) << "the keyboard moved from " << before;
        }
    }

    // Runs on the filled store before the window opens (settings a test needs).
    std::function<void(AllDependencies&)> prepare;
    // The size start() gives the window: a phone's column unless a test asks for another.
    QSize windowSize{390, 780};
    TempFolder folder;
    std::shared_ptr<ui::QtMainQueue> mainQueue;
    std::shared_ptr<FakeImportService> importService = std::make_shared<FakeImportService>();
    // "Save as" in the window, as main() makes it; tests answer it as QML would.
    std::shared_ptr<ui::QuickFileSaveDialog> fileSaveDialog;
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<ui::FrontEnd> frontEnd;
    QQuickWindow* window = nullptr;
};

}  // namespace purso::testing

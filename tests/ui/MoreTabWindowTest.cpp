// The More tab in the window at a desktop size: its menu and the settings, export and backup
// screens it opens (screenshots in light and dark); a setting changed by keyboard alone shows
// at once in the journal; the backup switch turned by Space and by a click; "Save as" answered
// through the window's save dialog writes the export to the chosen file, and never over the
// journal's own files.
#include <fstream>
#include <sstream>

#include <QAccessible>

#include "WindowFixture.h"
#include "app/MainController.h"
#include "entry/ActualFormatAmountStringFormatter.h"
#include "support/TempFolder.h"

namespace purso::testing {
namespace {

class MoreTabWindowTest : public WindowTest {
protected:
    MoreTabWindowTest() { windowSize = QSize(960, 680); }

    void openMoreTab() {
        start(true);
        hideKeypadByKey();
        click(shown(QStringLiteral("tab")).at(3));
        ASSERT_TRUE(eventually([&] { return barTitle() == "More" && stacksIdle() && row("Settings"); }));
    }

    // Back to the menu, as Alt+Left goes back anywhere.
    void goBack() {
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        ASSERT_TRUE(eventually([&] { return barTitle() == "More" && stacksIdle(); })) << "back on the menu";
    }

    void shot(const QString& name) {
        ASSERT_TRUE(eventually([&] { return stacksIdle() && !alertOpen(); }));
        screenshotsLightAndDark(name);
    }

    QQuickItem* syncSwitch() const {
        auto* item = row("Cloud backup");
        return item ? descendant(item, QStringLiteral("rowSwitch")) : nullptr;
    }
    bool syncEnabled() const { return app->allDependencies().settingsStorage().isBackupSyncEnabled(); }

    // Waits for the progress overlay of an action to come and go.
    void waitForOverlay() {
        ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("progressOverlay")).empty(); })) << "the overlay";
        ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("progressOverlay")).empty(); })) << "the overlay went";
    }

    // The dialog opens in the home folder: a folder of the test's own.
    std::filesystem::path home() const { return folder.path() / "home"; }

    void openSaveAs() {
        std::filesystem::create_directories(home());
        homeBefore = qgetenv("HOME");
        configBefore = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QByteArray::fromStdString(home().string()));
        // The documents folder is looked up under the home folder's configuration.
        qunsetenv("XDG_CONFIG_HOME");
        openMoreTab();
        openRow("Export", "Export");
        click(row("Save as…"));
        ASSERT_TRUE(eventually([&] { return fileSaveDialog->asking() && saveHost()->property("asking").toBool(); }))
            << "the save dialog opened";
    }
    QQuickItem* saveHost() const {
        return descendant(window->contentItem(), QStringLiteral("fileSaveHost"));
    }
    // Qt Quick's FileDialog in the window, as the user answers it.
    QObject* fileDialog() const { return saveHost()->findChild<QObject*>(QStringLiteral("fileSaveDialog")); }

    // Items of Qt's own dialog drawn in the window.
    QQuickItem* qtDialogItem(const std::function<bool(QQuickItem*)>& matches) const {
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
            if (!item->isVisible()) return nullptr;
            if (matches(item)) return item;
            for (auto* child : item->childItems())
                if (auto* found = find(child)) return found;
            return nullptr;
        };
        return find(window->contentItem());
    }
    QQuickItem* nameField() const {
        return qtDialogItem([](QQuickItem* item) { return item->objectName() == "fileNameTextField"; });
    }
    QQuickItem* dialogButton(const QString& text) const {
        return qtDialogItem([&](QQuickItem* item) {
            return item->inherits("QQuickAbstractButton") && item->property("text").toString() == text;
        });
    }
    // Types `name` over the name the field holds, as a user does.
    void typeName(const std::string& name) {
        ASSERT_NE(nameField(), nullptr) << "Qt's dialog shows its name field";
        click(nameField());
        ASSERT_TRUE(eventually([&] { return nameField()->hasActiveFocus(); }));
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const char c : name) QTest::keyClick(window, c);
        ASSERT_EQ(nameField()->property("text").toString().toStdString(), name);
    }
    std::string contents(const std::filesystem::path& path) const {
        std::ifstream file(path);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    void answerAlert(const QString& action) {
        ASSERT_TRUE(eventually([&] { return alertOpen() && shownWith(QStringLiteral("alertAction"), "text", action); }))
            << "the alert offers " << action.toStdString();
        click(shownWith(QStringLiteral("alertAction"), "text", action));
        ASSERT_TRUE(eventually([&] { return !alertOpen(); }));
    }

    void TearDown() override {
        WindowTest::TearDown();
        if (!homeBefore.isNull()) qputenv("HOME", homeBefore);
        if (!configBefore.isNull()) qputenv("XDG_CONFIG_HOME", configBefore);
    }

    QByteArray homeBefore;
    QByteArray configBefore;
};

TEST_F(MoreTabWindowTest, TheMenuAndItsScreensInLightAndDark) {
    openMoreTab();
    shot(QStringLiteral("more-menu"));

    openRow("Settings", "Settings");
    EXPECT_EQ(rowTitles().front(), "Quick input");
    shot(QStringLiteral("more-settings"));
    goBack();

    openRow("Export", "Export");
    EXPECT_THAT(rowTitles(), ::testing::Contains("Save as…"));
    shot(QStringLiteral("more-export"));
    goBack();

    openRow("Cloud backup", "Cloud backup");
    if (!syncEnabled()) {
        click(syncSwitch());
        ASSERT_TRUE(eventually([&] { return row("Back up now") != nullptr; }));
    }
    const auto rowsBefore = rowTitles().size();
    click(row("Back up now"));
    waitForOverlay();
    ASSERT_TRUE(eventually([&] { return rowTitles().size() == rowsBefore + 1; })) << "the new backup listed";
    shot(QStringLiteral("more-backups"));
}

TEST_F(MoreTabWindowTest, ASettingChangedByKeyboardAloneShowsAtOnceInTheJournal) {
    start(true);
    openJournalTab();
    openRow(monthText(2024, 3), monthText(2024, 3));
    openRow(dayText(2024, 3, 14), dayText(2024, 3, 14));
    const auto& amounts = *app->allDependencies().presentationServices().amountFormatter;
    const auto lunchShown = [&](const std::string& amount) {
        return shownWith(QStringLiteral("row"), "spokenText", QString::fromStdString("Food, lunch, " + amount));
    };
    const auto lunchBefore = amounts.amountText(-12.5);
    ASSERT_TRUE(eventually([&] { return lunchShown(lunchBefore); }));

    // The More tab and its menu's rows by keyboard: Down to the settings, Enter opens them.
    QTest::keyClick(window, Qt::Key_4, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] { return barTitle() == "More" && stacksIdle() && row("Settings"); }));
    moveKeyboardTo("Settings");
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return barTitle() == "Settings" && stacksIdle(); }));
    const bool currencyBefore = app->mainController()->isCurrencyAmountFormat();
    const auto formatBefore = rowValue("Amount format");
    moveKeyboardTo("Amount format");
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(eventually([&] { return rowValue("Amount format") != formatBefore; })) << "the row shows its new value";
    EXPECT_NE(app->mainController()->isCurrencyAmountFormat(), currencyBefore);
    EXPECT_EQ(keyboardRow(), "Amount format") << "the keyboard stays on the row";

    // The journal's open day writes its amounts in the new format at once.
    const auto lunchAfter = amounts.amountText(-12.5);
    ASSERT_NE(lunchAfter, lunchBefore);
    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] { return barTitle() == dayText(2024, 3, 14) && lunchShown(lunchAfter); }))
        << "the lunch shows " << lunchAfter;

    // And back, by keyboard again: the settings screen kept its place.
    QTest::keyClick(window, Qt::Key_4, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] { return barTitle() == "Settings" && stacksIdle(); }));
    moveKeyboardTo("Amount format");
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return rowValue("Amount format") == formatBefore; }));
    EXPECT_EQ(app->mainController()->isCurrencyAmountFormat(), currencyBefore);
}

TEST_F(MoreTabWindowTest, TheBackupSwitchTurnsBySpaceAndByAClick) {
    openMoreTab();
    openRow("Cloud backup", "Cloud backup");
    ASSERT_NE(syncSwitch(), nullptr);
    const bool initially = syncEnabled();
    EXPECT_EQ(syncSwitch()->property("checked").toBool(), initially);

    // Tab reaches the switch; Space turns it.
    for (int presses = 0; presses < 20 && !(syncSwitch() && syncSwitch()->hasActiveFocus()); ++presses)
        QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_TRUE(syncSwitch()->hasActiveFocus()) << "Tab reached the switch";
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(eventually([&] { return syncEnabled() != initially; })) << "Space turned it";
    ASSERT_TRUE(eventually([&] { return syncSwitch() && syncSwitch()->property("checked").toBool() != initially; }));
    EXPECT_EQ(row("Back up now") != nullptr, !initially) << "the backup rows follow the switch";

    click(syncSwitch());
    ASSERT_TRUE(eventually([&] { return syncEnabled() == initially; })) << "a click turned it back";
    ASSERT_TRUE(eventually([&] { return syncSwitch() && syncSwitch()->property("checked").toBool() == initially; }));
}

// The dialog's own Save: the suggested name in the folder it opened in (the home folder here,
// which has no documents folder).
TEST_F(MoreTabWindowTest, SaveAsWritesTheExportToTheFileChosenInTheDialog) {
    openSaveAs();
    ASSERT_TRUE(QMetaObject::invokeMethod(fileDialog(), "accept"));
    ASSERT_TRUE(eventually([&] { return !fileSaveDialog->asking() && !saveHost()->property("asking").toBool(); }));
    waitForOverlay();
    EXPECT_FALSE(alertOpen());

    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(home()))
        if (entry.path().extension() == ".csv") saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_THAT(saved.front().filename().string(), ::testing::StartsWith("20")) << "the suggested name";
    std::ifstream file(saved.front());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u) << "the title line and every entry";
    EXPECT_EQ(lines.front(), "Sum,Category,Subcategory,Note,Date");
    EXPECT_THAT(lines, ::testing::Contains("-12.50,Food,(null),lunch,2024-03-14 13:00:00"));

    // The next dialog opens where the last file went, and a chosen path is taken as it stands.
    click(row("Save as…"));
    ASSERT_TRUE(eventually([&] { return fileSaveDialog->asking() && saveHost()->property("asking").toBool(); }));
    EXPECT_EQ(fileDialog()->property("currentFolder").toUrl(),
              QUrl::fromLocalFile(QString::fromStdString(home().string())));
    const auto chosen = folder.path() / "March.csv";
    fileSaveDialog->accept(QUrl::fromLocalFile(QString::fromStdString(chosen.string())));
    ASSERT_TRUE(QMetaObject::invokeMethod(fileDialog(), "close"));
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(chosen); }));
    waitForOverlay();
    std::ifstream first(saved.front()), second(chosen);
    std::stringstream firstBytes, secondBytes;
    firstBytes << first.rdbuf();
    secondBytes << second.rdbuf();
    EXPECT_EQ(secondBytes.str(), firstBytes.str());
}

TEST_F(MoreTabWindowTest, SaveAsCancelledWritesNothingAndAsksAgainNextTime) {
    openSaveAs();
    ASSERT_TRUE(QMetaObject::invokeMethod(fileDialog(), "reject"));
    ASSERT_TRUE(eventually([&] { return !fileSaveDialog->asking() && !saveHost()->property("asking").toBool(); }));
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    EXPECT_TRUE(shown(QStringLiteral("progressOverlay")).empty()) << "no export ran";
    EXPECT_FALSE(alertOpen());
    for (const auto& entry : std::filesystem::directory_iterator(home()))
        EXPECT_NE(entry.path().extension(), ".csv") << entry.path();

    click(row("Save as…"));
    ASSERT_TRUE(eventually([&] { return fileSaveDialog->asking() && saveHost()->property("asking").toBool(); }))
        << "the row asks again";
    ASSERT_TRUE(QMetaObject::invokeMethod(fileDialog(), "reject"));
    ASSERT_TRUE(eventually([&] { return !fileSaveDialog->asking(); }));
}

// The journal's own files, whatever name leads to them, are never replaced by an export: the
// export's failure alert says why.
TEST_F(MoreTabWindowTest, SaveAsRefusesTheJournalsOwnFiles) {
    openSaveAs();
    const auto journal = folder.path() / "newPurso.sqlite";
    const auto sizeBefore = std::filesystem::file_size(journal);
    const auto through = folder.path() / "link";
    std::filesystem::create_directory_symlink(folder.path(), through);
    fileSaveDialog->accept(QUrl::fromLocalFile(QString::fromStdString((through / "newPurso.sqlite").string())));
    ASSERT_TRUE(QMetaObject::invokeMethod(fileDialog(), "close"));
    ASSERT_TRUE(eventually([&] { return alertOpen(); })) << "the failure alert";
    EXPECT_FALSE(fileSaveDialog->asking());
    const auto messages = shown(QStringLiteral("alertMessage"));
    ASSERT_FALSE(messages.empty());
    EXPECT_THAT(messages.front()->property("text").toString().toStdString(),
                ::testing::HasSubstr("it is one of Purso's own files"));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("OK")));
    ASSERT_TRUE(eventually([&] { return !alertOpen(); }));
    EXPECT_EQ(std::filesystem::file_size(journal), sizeBefore);
    EXPECT_EQ(storedNotes().size(), 6u) << "the journal is whole";

    // A file that is not on this computer is refused too, and said so.
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("alertView")).empty(); })) << "the alert went";
    click(row("Save as…"));
    ASSERT_TRUE(eventually([&] { return fileSaveDialog->asking() && saveHost()->property("asking").toBool(); }));
    fileSaveDialog->accept(QUrl(QStringLiteral("sftp://elsewhere/March.csv")));
    ASSERT_TRUE(QMetaObject::invokeMethod(fileDialog(), "close"));
    ASSERT_TRUE(eventually([&] { return alertOpen(); })) << "the failure alert";
    EXPECT_THAT(shown(QStringLiteral("alertMessage")).front()->property("text").toString().toStdString(),
                ::testing::HasSubstr("it is not a file on this computer"));
    click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("OK")));
    ASSERT_TRUE(eventually([&] { return !alertOpen(); }));
}

}  // namespace
}  // namespace purso::testing

namespace purso::testing {
namespace {

// The introduction again from "About Purso": its pages over the window, and Skip back to the menu.
TEST_F(MoreTabWindowTest, AboutShowsTheIntroductionAgainOverTheWindow) {
    openMoreTab();
    click(row("About Purso"));
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("pages")).empty() && !shown(QStringLiteral("skipButton")).empty(); }));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("onboarding")).at(0)->mapToScene(QPointF()).y() == 0; }));
    screenshot(QStringLiteral("more-about"));
    click(shown(QStringLiteral("skipButton")).at(0));
    ASSERT_TRUE(eventually([&] { return shown(QStringLiteral("pages")).empty() && barTitle() == "More" && row("Settings"); }));
}

}  // namespace
}  // namespace purso::testing


namespace purso::testing {
namespace {

// Qt's own dialog in the window (no desktop's dialog offscreen): the name typed is the one
// saved, accepted by Enter in the name field or by the dialog's Save button, with ".csv" added
// when it has no extension. Its "up" button is named for the accessibility bus.
TEST_F(MoreTabWindowTest, SaveAsSavesUnderTheNameTypedInTheDialog) {
    struct Case {
        std::string typed;
        bool byEnter;
        std::string saved;
    };
    const std::vector<Case> cases = {{"export1.csv", true, "export1.csv"},
                                     {"export2.csv", false, "export2.csv"},
                                     {"March", true, "March.csv"}};
    std::string firstExport;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.typed == cases.front().typed) {
            openSaveAs();
            auto* bar = qtDialogItem([](QQuickItem* item) { return item->inherits("QQuickFolderBreadcrumbBar"); });
            ASSERT_NE(bar, nullptr);
            auto* up = bar->property("upButton").value<QObject*>();
            ASSERT_NE(up, nullptr);
            auto* accessible = QAccessible::queryAccessibleInterface(up);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Up one folder"));
            EXPECT_EQ(fileDialog()->property("fileMode").toInt(), 2) << "FileDialog.SaveFile";
            ASSERT_NE(dialogButton(QStringLiteral("Save")), nullptr) << "the accept button says Save";
            EXPECT_EQ(dialogButton(QStringLiteral("Open")), nullptr);
            screenshot(QStringLiteral("more-save-as-dialog"));
        } else {
            click(row("Save as…"));
            ASSERT_TRUE(eventually([&] { return fileSaveDialog->asking() && saveHost()->property("asking").toBool(); }));
        }
        typeName(c.typed);
        if (c.byEnter)
            QTest::keyClick(window, Qt::Key_Return);
        else
            click(dialogButton(QStringLiteral("Save")));
        const auto saved = home() / c.saved;
        ASSERT_TRUE(eventually([&] { return !fileSaveDialog->asking() && std::filesystem::exists(saved); }))
            << "saved as " << saved;
        waitForOverlay();
        EXPECT_FALSE(alertOpen());
        const auto written = contents(saved);
        EXPECT_THAT(written, ::testing::StartsWith("Sum,Category,Subcategory,Note,Date\n"));
        EXPECT_THAT(written, ::testing::HasSubstr("-12.50,Food,(null),lunch,2024-03-14 13:00:00"));
        if (firstExport.empty()) firstExport = written;
        EXPECT_EQ(written, firstExport);
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home())) files += entry.path().extension() == ".csv";
    EXPECT_EQ(files, cases.size()) << "nothing else was saved";
}

// A file that exists is replaced only after the window's question: Cancel keeps it as it was,
// Replace writes the export over it.
TEST_F(MoreTabWindowTest, SaveAsReplacesAFileOnlyAfterAsking) {
    std::filesystem::create_directories(home());
    const auto existing = home() / "kept.csv";
    std::ofstream(existing) << "what was there\n";
    openSaveAs();
    typeName("kept.csv");
    QTest::keyClick(window, Qt::Key_Return);
    answerAlert(QStringLiteral("Cancel"));
    ASSERT_TRUE(eventually([&] { return !fileSaveDialog->asking(); }));
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    EXPECT_TRUE(shown(QStringLiteral("progressOverlay")).empty()) << "no export ran";
    EXPECT_EQ(contents(existing), "what was there\n");

    click(row("Save as…"));
    ASSERT_TRUE(eventually([&] { return fileSaveDialog->asking() && saveHost()->property("asking").toBool(); }));
    typeName("kept");  // the extension added names the file that exists
    click(dialogButton(QStringLiteral("Save")));
    ASSERT_TRUE(eventually([&] { return alertOpen(); }));
    const auto messages = shown(QStringLiteral("alertMessage"));
    ASSERT_FALSE(messages.empty());
    EXPECT_THAT(messages.front()->property("text").toString().toStdString(),
                ::testing::HasSubstr(existing.string() + " already exists"));
    screenshot(QStringLiteral("more-save-as-replace"));
    answerAlert(QStringLiteral("Replace"));
    ASSERT_TRUE(eventually([&] { return contents(existing) != "what was there\n"; }));
    waitForOverlay();
    EXPECT_FALSE(alertOpen());
    EXPECT_THAT(contents(existing), ::testing::StartsWith("Sum,Category,Subcategory,Note,Date\n"));
}

}  // namespace
}  // namespace purso::testing

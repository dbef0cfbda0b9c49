/*
 * Drives the backup screen as a user does, by tapping rows and alert buttons, and compares the
 * rows, overlays, alerts, files and journal that follow. The flow runs on a navigation stack in a
 * window and reaches real services through BackupServices, so a tap goes down to the folder or the
 * store and its answer returns over the main queue. Queued work waits until a test calls settle()
 * or settleAll(), which lets it look at an overlay before, during and after its mark. The table is
 * compared as plain text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "exchange/DatedBackupFilenameService.h"
#include "exchange/backups/BackupFixture.h"
#include "exchange/backups/BackupFlowCoordinator.h"
#include "exchange/backups/BackupViewController.h"
#include "kit/KitFixture.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "settings/SettingsKeys.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One row as the screen shows it: "title | subtitle | value" and the switch's state when there is one.
std::string rowText(const Cell& cell) {
    std::string text = cell.title;
    // Only the parts a cell has are added: the switch's row reads "Cloud backup | Off [off]",
    // while the row that starts a backup is just "Back up now".
    if (cell.subtitle) text += " | " + *cell.subtitle;
    if (cell.valueText) text += " | " + *cell.valueText;
    if (cell.switchValue) text += *cell.switchValue ? " [on]" : " [off]";
    if (cell.deletable) text += " (deletable)";
    return text;
}

// The screen's table, a section per line group: every section starts with "#".
std::vector<std::string> shownRows(const TableDataSource& table) {
    std::vector<std::string> rows;
    for (int section = 0; section < table.numberOfSections(); ++section) {
        // Added for a section without rows too, so an empty section still shows in the list.
        rows.push_back("#");
        for (int row = 0; row < table.numberOfRows(section); ++row)
            rows.push_back(rowText(table.cell({section, row})));
    }
    return rows;
}

// The backup flow on a stack in a window, over the real services.
class BackupScreen : public BackupTest, public BackupFlow::Delegate {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        services = std::make_unique<BackupServices>(
            *store, backups, filenames, settings, exportService,
            std::make_shared<ImportServiceDelegate>(
                std::make_unique<StoreImportService>(converter, *store, queue, main)),
            main);
        root->setTitle("Others");
        window.setRootViewController(stack);
        window.makeKeyAndVisible();
    }

    // Opens the backup screen as the others menu does.
    void open() {
        // Replaces the coordinator of an earlier call, so tests that open the screen repeatedly
        // pop the old one first. The main queue belongs to the fixture and is wrapped in a pointer
        // that owns nothing.
        flow = std::make_shared<BackupFlowCoordinator>(
            stack, *services, *services,
            PresentationServices{.mainQueue = std::shared_ptr<MainQueue>(std::shared_ptr<void>(), &main),
                                 .periodFormatter = std::make_shared<IcuPeriodStringFormatter>()},
            this);
        flow->start();
        // Lets the listing of the folder arrive, so the rows are complete when open() returns.
        settle();
    }

    // Counts the ends of flows: popping the backup screen is what ends one.
    void backupFlowDidFinish(Coordinator&) override { ++finishes; }

    // Needs open() first, since flow is empty until then; rows() depends on it too.
    BackupViewController& screen() { return *flow->screen(); }
    std::vector<std::string> rows() { return shownRows(*screen().tableDataSource()); }

    // Runs the queues and lets every overlay's mark pass.
    void settleAll() {
        // Each turn finishes the queued work, then moves the time on by a mark's length plus 0.1,
        // so that it lands past the end of the mark. Closing an overlay can queue more work, hence
        // the repeat and the last settle().
        for (int i = 0; i < 5; ++i) {
            settle();
            main.advance(CircularProgressViewController::kMarkDuration + 0.1);
        }
        settle();
    }

    // Follows the presented controllers up to the last one. With nothing presented it returns the
    // stack itself, which is how tests state that no alert or overlay is left.
    ViewController* front() const {
        ViewController* screen = stack.get();
        while (screen->presentedViewController()) screen = screen->presentedViewController();
        return screen;
    }
    // Looks at the front controller alone: the result is null when nothing is presented or when
    // something other than an alert is in front.
    AlertController* alert() const { return dynamic_cast<AlertController*>(front()); }
    CircularProgressViewController* overlay() const {
        return dynamic_cast<CircularProgressViewController*>(front());
    }

    // Selects the first row whose whole title matches. Backups have their date as title, so of two
    // made on one day this would take the upper one.
    void tap(const std::string& title) {
        const auto& table = *screen().tableDataSource();
        for (int section = 0; section < table.numberOfSections(); ++section)
            for (int row = 0; row < table.numberOfRows(section); ++row)
                if (table.cell({section, row}).title == title) return screen().didSelectRow({section, row});
        ADD_FAILURE() << "no row " << title;
    }

    void tapButton(const std::string& title) {
        auto* shown = alert();
        // Leaves this helper but not the test that called it, which goes on with the failure
        // noted.
        ASSERT_TRUE(shown) << "no alert in front";
        for (std::size_t i = 0; i < shown->actions().size(); ++i)
            if (shown->actions()[i].title == title) return shown->tapAction(static_cast<int>(i));
        ADD_FAILURE() << "no button " << title;
    }

    // The journal's entries as exchange lines, sorted.
    std::vector<std::string> journalLines() {
        // Sorting makes the result independent of the store's order. Equal entries stay as
        // separate lines, which is what tells the Add policy from Merge.
        std::vector<std::string> lines;
        for (const auto& entry : journal()) lines.push_back(converter->makeLine(entry));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    std::unique_ptr<BackupServices> services;
    std::shared_ptr<TableViewController> root = std::make_shared<TableViewController>();
    std::shared_ptr<NavigationController> stack = std::make_shared<NavigationController>(root);
    Window window;
    std::shared_ptr<BackupFlowCoordinator> flow;
    int finishes = 0;
};

TEST_F(BackupScreen, ShowsTheSwitchAloneWhileOffAndTheBackupsNewestFirstWhileOn) {
    writeBackup("2024-03-05 14:07:09 ##250##Kitchen Pad#AUTO#.csv");
    writeBackup("2024-03-09 08:00:00 ##1##Office PC.csv");
    // Does not have the form of a backup's name, so it gets no row.
    writeBackup("notes.txt");
    writeBackup("2024-01-20 23:59:59 ##3##Kitchen Pad.csv");
    // The form of the placeholder that iCloud leaves for a file not yet downloaded. It is listed
    // like the others, with its 12 entries and its automatic mark.
    writeBackup(".2024-03-07 10:00:00 ##12##Office PC#AUTO#.csv.icloud");
    struct Case {
        bool sync;
        std::int64_t frequency;
        std::vector<std::string> rows;
    } cases[] = {
        {false, 2, {"#", "Cloud backup | Off [off]"}},
        {true,
         0,
         {"#", "Cloud backup | On [on]", "#", "Automatic backup | Every 6 hours", "#", "Back up now", "#",
          "March 9, 2024 | Office PC · 1 entry (deletable)",
          "March 7, 2024 | Office PC · 12 entries | Automatic (deletable)",
          "March 5, 2024 | Kitchen Pad · 250 entries | Automatic (deletable)",
          "January 20, 2024 | Kitchen Pad · 3 entries (deletable)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sync);
        ASSERT_TRUE(defaults->set(settingsKeys::kKeyICloudSync, c.sync));
        ASSERT_TRUE(defaults->set(settingsKeys::kKeyICloudAutoBackupFrequency, c.frequency));
        open();
        EXPECT_EQ(screen().title(), "Cloud backup");
        // The files were written in another order than their dates, so the order shown comes from
        // the names: March 9, 7 and 5, then January 20. The count picks the word, as in "1 entry"
        // and "12 entries".
        EXPECT_THAT(rows(), ElementsAreArray(c.rows));
        // Ends the flow, so the next case opens a new one on a stack that holds just its root.
        stack->popViewController(false);
        settle();
    }
    EXPECT_EQ(finishes, 2);
}

TEST_F(BackupScreen, TheSwitchTurnsBackupsOnAndOff) {
    writeBackup("2024-03-09 08:00:00 ##1##Office PC.csv");
    open();
    tap("Cloud backup");
    // Nothing is stored at the start and backups count as on, so the first tap turns them off.
    EXPECT_FALSE(settings->isBackupSyncEnabled());
    EXPECT_THAT(rows(), ElementsAre("#", "Cloud backup | Off [off]"));
    tap("Cloud backup");
    EXPECT_TRUE(settings->isBackupSyncEnabled());
    // No settle() stands between the tap and this check, so the list has to be back at once,
    // without waiting for queued work.
    EXPECT_EQ(rows().back(), "March 9, 2024 | Office PC · 1 entry (deletable)");
}

TEST_F(BackupScreen, TheFrequencyGoesRoundTheCycle) {
    // Index 3 in the flat list: the first section's "#", the switch, the second section's "#",
    // then the frequency.
    const auto frequency = [&] { return rows()[3]; };
    ASSERT_TRUE(
        defaults->set(settingsKeys::kKeyICloudAutoBackupFrequency, std::int64_t{7}));  // reads as daily
    open();
    EXPECT_EQ(frequency(), "Automatic backup | Daily");
    std::vector<std::string> seen;
    // There are four steps, so the fifth tap repeats the first: from Daily it goes to 2 days, 6
    // hours, 12 hours, Daily and 2 days again. That shows the cycle closes.
    for (int i = 0; i < 5; ++i) {
        tap("Automatic backup");
        seen.push_back(frequency());
    }
    EXPECT_THAT(seen, ElementsAre("Automatic backup | Every 2 days", "Automatic backup | Every 6 hours",
                                  "Automatic backup | Every 12 hours", "Automatic backup | Daily",
                                  "Automatic backup | Every 2 days"));
    // The tap has to reach the stored setting as well as the row.
    EXPECT_EQ(settings->autobackupFrequency(), AutoBackupFrequency::every2Days);
}

TEST_F(BackupScreen, BackUpNowWritesAllEntriesAndTheListShowsTheBackup) {
    // The later entry is added first, so the order in the file cannot come from the order of
    // adding. Its amount is written as -12.50, the whole amount below as 100.
    add(-12.5, category("Food"), at(2024, 3, 2));
    add(100, category("Salary"), at(2024, 3, 1));
    open();
    tap("Back up now");
    // No queue has run since the tap, so the tap itself puts the overlay up.
    ASSERT_TRUE(overlay());
    settle();
    // settle() finishes the work but does not let the mark's time pass, so the overlay is still in
    // front to be checked.
    EXPECT_EQ(overlay()->state(), CircularProgressViewController::State::success);
    settleAll();
    EXPECT_EQ(front(), stack.get()) << "the overlay has gone and nothing else shows";

    // The 2 is the number of entries, and a backup made by hand carries no automatic mark.
    const std::string name = "2024-03-10 12:00:00 ##2##Kitchen Pad.csv";
    EXPECT_THAT(files(), ElementsAre(name));
    EXPECT_EQ(rows().back(), "March 10, 2024 | Kitchen Pad · 2 entries (deletable)");
    // Oldest first, as a manual export.
    EXPECT_EQ(read(documents / name),
              "Sum,Category,Subcategory,Note,Date\n100,Salary,(null),(null),2024-03-01 12:00:00\n"
              "-12.50,Food,(null),(null),2024-03-02 12:00:00");
}

TEST_F(BackupScreen, EachFailureEndsWithAnAlertThatSaysWhy) {
    struct Case {
        std::string name;
        // Runs before the screen opens and act runs after it, so a case can have a backup listed
        // and then take its file away.
        std::function<void()> arrange;
        std::function<void()> act;
        bool overlayMark;  // the overlay showed the failure mark first
        std::string title;
        std::string message;
    };
    const std::string backup = "2024-03-09 08:00:00 ##1##Office PC.csv";
    const std::vector<Case> cases = {
        {"backing up an empty journal", [] {}, [&] { tap("Back up now"); }, true, "No backup was made",
         "There are no entries to back up."},
        {"restoring what is no file", [&] { fs::create_directory(documents / backup); },
         [&] { tap("March 9, 2024"); }, true, "The backup was not restored",
         "The backup file cannot be read."},
        {"restoring a backup gone meanwhile", [&] { writeBackup(backup, "x"); },
         [&] {
             // The row was read before the removal and is still listed, so the tap meets a file
             // that is gone.
             fs::remove(documents / backup);
             tap("March 9, 2024");
         },
         true, "The backup was not restored", "This backup is no longer in the backup folder."},
        {"deleting a backup gone meanwhile", [&] { writeBackup(backup, "x"); },
         [&] {
             fs::remove(documents / backup);
             // Section 3 holds the backups, after the switch, the frequency and the row that
             // starts a backup; row 0 is the only one in it.
             screen().commitDelete({3, 0});
             tapButton("Delete");
         },
         false, "The backup was not deleted", "This backup is no longer in the backup folder."},
        // Last: the cloud store keeps the folder it resolved first, for the life of the process.
        {"listing a missing folder", [&] { fs::remove_all(cloud.path()); }, [] {}, false,
         "The backups cannot be shown", "The backup folder is missing or cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each turn ends by removing the whole cloud folder, so the next starts with an empty one
        // at the same path.
        fs::create_directories(documents);
        c.arrange();
        open();
        c.act();
        settle();
        // Backing up and restoring show their failure on the overlay first; deleting and listing
        // go straight to the alert.
        if (c.overlayMark) {
            ASSERT_TRUE(overlay());
            EXPECT_EQ(overlay()->state(), CircularProgressViewController::State::failure);
            // The alert comes to the front only after the mark's time has passed.
            main.advance(CircularProgressViewController::kMarkDuration + 0.1);
            settle();
        }
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->title(), c.title);
        EXPECT_EQ(alert()->message(), c.message);
        tapButton("OK");
        EXPECT_EQ(front(), stack.get()) << "one alert only";
        stack->popViewController(false);
        settle();
        fs::remove_all(cloud.path());
    }
}

TEST_F(BackupScreen, ABackupIsRestoredUnderThePolicyChosen) {
    const std::string title = "Sum,Category,Subcategory,Note,Date\n";
    const std::string first = "-1,Food,(null),(null),2024-03-01 12:00:00";
    const std::string second = "-2,Food,(null),(null),2024-03-02 12:00:00";
    const std::string third = "-3,Food,(null),(null),2024-03-03 12:00:00";
    const std::string name = "2024-03-02 20:00:00 ##2##Office PC.csv";
    writeBackup(name, title + first + "\n" + second);

    struct Case {
        std::string button;
        std::vector<std::string> journal;  // sorted
    } cases[] = {
        {"Replace", {first, second}},
        {"Add", {first, second, second, third}},
        {"Merge", {first, second, third}},
    };
    // Before each restore the journal is reset to second and third, while the file holds first and
    // second. Replace leaves the file's two; Add keeps everything, so second is there twice and
    // four entries result; Merge brings in just the missing first and ends with three.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The journal since the backup: one entry of it gone, one new.
        ASSERT_TRUE(importFile(title + second + "\n" + third, ImportPolicy::replace));

        open();
        tap("March 2, 2024");
        settle();
        EXPECT_FALSE(overlay()) << "the overlay has gone before the dialogue";
        ASSERT_TRUE(alert()) << "the policy choice follows the read";
        EXPECT_EQ(alert()->title(), "Import entries");
        EXPECT_THAT(alert()->message(), ::testing::StartsWith("“" + name + "” holds 2 entries."))
            << "the title line is no entry";
        tapButton(c.button);
        // The button closes the dialogue and starts the import under a new overlay, before any
        // queue has run.
        ASSERT_TRUE(overlay());
        settle();
        EXPECT_EQ(overlay()->state(), CircularProgressViewController::State::success);
        // Lets the success mark pass, so that the stack is in front again.
        settleAll();
        EXPECT_EQ(front(), stack.get());
        EXPECT_EQ(journalLines(), c.journal);
        stack->popViewController(false);
        settle();
    }
}

TEST_F(BackupScreen, DeletingAsksFirst) {
    const std::string name = "2024-03-09 08:00:00 ##1##Office PC.csv";
    writeBackup(name, "x");
    open();
    ChangeLog changes;
    // Set after open(), so the changes recorded come from the deletion and not from the opening.
    screen().setObserver(changes.observer());

    screen().commitDelete({3, 0});
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Confirm deletion");
    EXPECT_EQ(alert()->message(),
              "Are you sure you want to delete the backup made on March 9, 2024 on the device Office PC? It "
              "holds 1 "
              "entry.");
    tapButton("Cancel");
    EXPECT_THAT(files(), ElementsAre(name));
    // Cancel leaves the file and its row alone but still has to end the row's editing.
    EXPECT_EQ(changes.kinds().back(), ScreenChange::Kind::endEditing);
    EXPECT_EQ(rows().back(), "March 9, 2024 | Office PC · 1 entry (deletable)");

    screen().commitDelete({3, 0});
    tapButton("Delete");
    // The file goes only when the queues run; the tap on Delete just starts the work.
    settle();
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(rows().back(), "#") << "the section stays, empty";
    // No mark's time has passed here, so a deletion that succeeds leaves neither an overlay nor an
    // alert in front.
    EXPECT_EQ(front(), stack.get());
}

}  // namespace
}  // namespace purso::testing

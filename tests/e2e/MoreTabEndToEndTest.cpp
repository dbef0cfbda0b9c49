// The More tab with the whole application started through its service container on a real store
// and a real backup folder, driven by taps as a user would: the settings and what each one
// changes on the other tabs, the export by mail, the backups (by hand, restored under each
// policy, deleted, and the automatic one at start-up), and the support mail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include <unicode/locid.h>

#include "app/AppDelegate.h"
#include "app/RootTabBarController.h"
#include "common/DatePickerViewController.h"
#include "common/NoteViewController.h"
#include "common/filters/CustomPeriodViewController.h"
#include "e2e/AppDriver.h"
#include "entry/IcuAmountStringFormatter.h"
#include "entry/screens/AmountKeypadAction.h"
#include "entry/screens/RecordViewController.h"
#include "exchange/CsvExportImportDataConverter.h"
#include "exchange/backups/BackupViewController.h"
#include "exchange/export/ExportViewController.h"
#include "kit/HardwareInputRouting.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "layout/AmountKeyboardLayout.h"
#include "model/DateFunctions.h"
#include "model/PeriodStringFormatter.h"
#include "platform/DeviceInfo.h"
#include "settings/SettingsKeys.h"
#include "settings/screens/SettingsViewController.h"
#include "support/AppTestPorts.h"
#include "support/KeypadKeys.h"
#include "support/StoreByName.h"
#include "support/TempFolder.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The result of makeTimeStamp is dereferenced unchecked, so the arguments must form a real date.
// Hour and minute default to 12:00 and the seconds are zero.
TimeStamp at(int y, int mo, int d, int h = 12, int mi = 0) { return *makeTimeStamp(y, mo, d, h, mi, 0); }

// Positions in the tab bar, as select() takes them. The tests' taps find rows on whichever tab is
// selected, so a reordered tab bar has to be followed here.
constexpr int kNewEntryTab = 0;
constexpr int kReportTab = 2;
constexpr int kMoreTab = 3;

// Expected dates go through the application's own formatter and the default locale, so the
// comparisons hold in whatever locale the tests run.
std::string day(int y, int m, int d) {
    return IcuPeriodStringFormatter().dayText(y, m, d, DayStringFormat::full, icu::Locale::getDefault());
}
std::string periodName(const PeriodType& type) { return IcuPeriodStringFormatter().periodTypeName(type); }


// The entries of an exchange file, read back line by line as an import reads them.
std::vector<PlainRecordData> entriesOf(const std::string& file) {
    // A line that does not parse is dropped without a failure, so a caller has to compare the
    // whole list to notice a lost entry.
    CsvExportImportDataConverter converter;
    std::vector<PlainRecordData> entries;
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);)
        if (auto entry = converter.parseLine(line)) entries.push_back(std::move(*entry));
    return entries;
}

// The names of the files in a folder, sorted; none when there is no such folder.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // With the error code a missing folder gives an empty iteration instead of an exception.
    // Sorting is needed because a directory is listed in no particular order; backup names begin
    // with their date and time, so sorted by name they also run from oldest to newest.
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.is_regular_file()) names.push_back(item.path().filename().string());
    std::ranges::sort(names);
    return names;
}

// Builds on AppDriver with helpers for the four-tab application. SetUp() only prepares the fakes
// and each test calls launch() itself, so a test can still change contacts, device or clock before
// the container is built from them.
class MoreTabEndToEnd : public AppDriver {
protected:
    // The language comes first because rows and buttons are found by their English titles. The
    // clock stands at noon on 20 March 2024, the moment that appears in the start-up backup's
    // name.
    void SetUp() override {
        setCurrentLanguage("en");
        fakes.clock->setNow(at(2024, 3, 20));
        (void)fakes.userDefaults->set(settingsKeys::kKeyShouldShowOnboarding, true);
    }

    // Starts the application on the sample journal and lets the start-up work end; with the
    // application's own import service when asked.
    void launch(bool realImport = false) {
        // Any replaced port has to be set on this object before it is moved into the delegate;
        // afterwards the container owns it.
        auto ports = fakes.ports(folder.path());
        if (realImport) ports.makeImportService = AllDependencies::standardImportService;
        app = std::make_unique<AppDelegate>(std::move(ports));
        // The sample goes in after the container has opened the store but before start-up, because
        // the automatic backup runs during start-up and must already find the five entries.
        addSampleJournal(app->allDependencies().storage());
        // A failed ASSERT in a helper returns from the helper only, so the test that called it
        // goes on running.
        ASSERT_TRUE(app->didFinishLaunching());
        fakes.settle();
    }

    // The cast to a reference throws std::bad_cast when another screen is on top, which ends the
    // test at once instead of letting it work on the wrong screen.
    RecordViewController& entry() const { return dynamic_cast<RecordViewController&>(*top()); }
    void backToRoot() {
        // Pops the stack of the selected tab only, so select() has to come first. Without
        // animation the root is on top straight away.
        stack(tabs().selectedIndex()).popToRootViewController(false);
        fakes.settle();
    }

    AlertController& alert() const {
        // Throws when no alert is up, so a test can use the result directly. Tests that expect no
        // alert ask shownAlert() for null instead.
        auto* shown = shownAlert();
        if (!shown) throw std::runtime_error("no alert");
        return *shown;
    }
    // Lets the progress overlay's mark pass, and what comes after it.
    void overlayEnds() {
        // The first settle lets the pending work finish so that the mark is showing; only then
        // does advancing the queue by the mark's duration end it. The last settle runs what was
        // waiting for the overlay to go.
        fakes.settle();
        fakes.mainQueue->advance(CircularProgressViewController::kMarkDuration);
        fakes.settle();
    }

    Cell cellTitled(const std::string& title) const {
        // The cell is asked from the data source on every call, so it shows the present value, not
        // the one from when the screen opened. A missing row throws with its title.
        const auto row = rowTitled(title);
        if (!row) throw std::runtime_error("no row " + title);
        return table().tableDataSource()->cell(*row);
    }
    // The rows of one section of the screen on top, as "title | subtitle | value".
    std::vector<std::string> rows(int section) const {
        // A missing data source or a section past the end gives an empty list, not an error. An
        // IsEmpty check therefore passes both for a section without rows and for one that is gone.
        std::vector<std::string> out;
        const auto* source = table().tableDataSource();
        for (int r = 0; source && section < source->numberOfSections() && r < source->numberOfRows(section); ++r) {
            // An absent subtitle or value becomes empty text but keeps its separators, so a row
            // with only a title reads "Back up now |  | ".
            const Cell cell = source->cell({section, r});
            out.push_back(cell.title + " | " + cell.subtitle.value_or("") + " | " + cell.valueText.value_or(""));
        }
        return out;
    }

    // Opens a row of the More tab's menu.
    void openMore(const std::string& row) {
        // Selecting the tab comes first since backToRoot() works on the selected one. Going to the
        // root matters because an earlier step may have left a screen open on that tab, and the
        // menu's row would not be found there.
        select(kMoreTab);
        backToRoot();
        tap(row);
    }

    // Presses keypad keys of the entry on top by their titles, or "hide" and "backspace".
    void press(std::initializer_list<std::string_view> keys) {
        pressKeypadKeys(entry(), keys);
        fakes.settle();
    }
    // The new entry tab with its keypad on screen.
    void newEntryWithKeypad() {
        select(kNewEntryTab);
        backToRoot();
        // The keypad may be away from an earlier step; choosing the amount row brings it back.
        // What was typed before is not removed here, so each user of the keypad has to leave the
        // amount empty.
        if (!entry().isKeyboardOnScreen()) entry().didSelectRow({0, 0});
        ASSERT_TRUE(entry().isKeyboardOnScreen());
    }
    // The new entry tab with its keypad away and nothing typed, so hiding it goes nowhere else.
    void newEntryWithoutKeypad() {
        select(kNewEntryTab);
        backToRoot();
        // Hiding the keypad with an amount typed can open the category list, which is why the next
        // line checks that the entry is still on top.
        if (entry().isKeyboardOnScreen()) press({"hide"});
        ASSERT_NE(dynamic_cast<RecordViewController*>(top()), nullptr);
    }

    // The backup folder's file names, sorted.
    std::vector<std::string> backupFiles() const { return filesIn(folder.path() / "backups" / "Documents"); }

};

// Settings

TEST_F(MoreTabEndToEnd, EachSettingCyclesThroughItsValuesAndEachValueShowsOnAnotherTab) {
    launch();
    // The row for the amount format shows a sample amount written in the format it stands for, so
    // the expected value is formatted here in the same way.
    const auto sample = [](bool currency) {
        return IcuAmountStringFormatter().amountText(12345, currency, icu::Locale::getDefault());
    };
    // Gives back a word even for a wrong screen, so a mismatch shows in the failed comparison and
    // the loop can go on to its next step.
    const auto inputKind = [](ViewController* screen) -> std::string {
        auto* dates = dynamic_cast<DatePickerViewController*>(screen);
        if (!dates) return "no date screen";
        return dates->input().inputType == DateInputType::calendar ? "calendar" : "wheels";
    };

    // One setting: the title of its row, its values in tap order, and a function that walks to
    // another tab and reports in one word what is seen there.
    struct Case {
        std::string row;
        // Each value the row shows in turn, with what the other tab shows meanwhile; one more
        // tap after the last comes back to the first.
        std::vector<std::pair<std::string, std::string>> cycle;
        std::function<std::string()> observe;
    };
    // Each cycle begins with the value a fresh start has. The cases share one running application,
    // so every observe function has to find its own way from whatever the previous one left open.
    const Case cases[] = {
        {"Entry date input",
         {{"Date wheels", "wheels"}, {"Calendar", "calendar"}},
         [&] {
             newEntryWithoutKeypad();
             tap("Date");
             return inputKind(top());
         }},
        {"Period date input",
         {{"Date wheels", "wheels"}, {"Calendar", "calendar"}},
         [&] {
             select(kReportTab);
             backToRoot();
             tap("Period");
             // The custom type is built only to get the title of its row; its two zeros are not
             // dates the test goes on to use.
             tap(periodName(PeriodType::custom({0, 0})));
             table().didSelectRow({0, 0});  // the start
             fakes.settle();
             return inputKind(top());
         }},
        {"Note text size",
         {{"Medium", "16"}, {"Large", "20"}, {"Small", "12"}},
         [&] {
             newEntryWithoutKeypad();
             tap("Note");
             const auto* note = dynamic_cast<const NoteViewController*>(top());
             if (!note || !note->fontSize()) return std::string("no note size");
             // The size is cut to a whole number so that it compares as plain text, 16 as "16".
             return std::to_string(static_cast<int>(*note->fontSize()));
         }},
        {"Amount format",
         {{sample(false), "plain"}, {sample(true), "currency"}},
         [&] {
             select(kReportTab);
             backToRoot();
             const auto income = cellTitled("Income").valueText.value_or("");
             const auto as = [](bool currency) {
                 return IcuAmountStringFormatter().amountText(2512.5, currency, icu::Locale::getDefault());
             };
             // The report's income of 2512.5 is compared with both spellings. When neither fits,
             // the text itself is returned so that the failure shows what was on screen.
             return income == as(true) ? "currency" : income == as(false) ? "plain" : "other: " + income;
         }},
        {"Shake to clear",
         {{"No", "kept"}, {"Yes", "cleared"}},
         [&] {
             newEntryWithKeypad();
             press({"4", "2"});
             (void)deliverShake(*app->window()->rootViewController());
             fakes.settle();
             // An empty stack means the shake removed the typed 4 and 2. If they were kept, two
             // backspaces take them away, since the next step and the next setting expect an entry
             // with nothing typed.
             const bool cleared = entry().state().amountState.stack().empty();
             if (!cleared) press({"backspace", "backspace"});
             return std::string(cleared ? "cleared" : "kept");
         }},
        {"Quick input",
         {{"Yes", "Category"}, {"No", "the entry"}},
         [&] {
             newEntryWithKeypad();
             // Hiding the keypad after typing an amount is what sets off the quick input: with it
             // on, the category list opens, and with it off, the entry stays on top.
             press({"2", "hide"});
             const std::string where =
                 dynamic_cast<RecordViewController*>(top()) ? std::string("the entry") : top()->title();
             // The quick input is offered once per entry: the entry is finished and saved, so
             // the next one starts afresh.
             if (where == "the entry") tap("Category");
             // Transport leads straight back to the entry, where Save is the next row. Every step
             // thus stores one more entry, three in all, and the overlay has to end before the
             // next step can tap.
             tap("Transport");
             tap("Save");
             overlayEnds();
             return where;
         }},
    };

    // The settings screen is opened once and stays on the More tab's own stack while the other
    // tabs are visited, so selecting the tab is enough to return to it.
    openMore("Settings");
    ASSERT_NE(dynamic_cast<SettingsViewController*>(top()), nullptr);
    for (const auto& setting : cases) {
        SCOPED_TRACE(setting.row);
        // The loop runs one step past the last value to see the cycle close. With two values the
        // steps 0, 1 and 2 look for the first, the second and the first again, since 2 % 2 is 0.
        for (std::size_t step = 0; step <= setting.cycle.size(); ++step) {
            const auto& [value, shown] = setting.cycle[step % setting.cycle.size()];
            select(kMoreTab);
            EXPECT_EQ(cellTitled(setting.row).valueText, value) << "step " << step;
            EXPECT_EQ(setting.observe(), shown) << "step " << step;
            select(kMoreTab);
            // No tap follows the last step, so each setting is left on its first value and the
            // settings after it are observed under the defaults.
            if (step < setting.cycle.size()) tap(setting.row);
        }
    }
}

// Export

class ExportEndToEnd : public MoreTabEndToEnd {
protected:
    // The application is already running when a test body starts, on the export screen, with six
    // entries in the store: the five of the sample and the added salary.
    void SetUp() override {
        MoreTabEndToEnd::SetUp();
        launch();
        // March's pay beside the sample's February ones.
        ASSERT_TRUE(addNamed(store(), 100, "Salary", at(2024, 3, 5), "bonus"));
        openMore("Export");
        ASSERT_NE(dynamic_cast<ExportViewController*>(top()), nullptr);
    }
};

TEST_F(ExportEndToEnd, APeriodAndTwoCategoriesChosenOnTheScreenGoByMailAsExactlyTheirEntries) {
    // Nothing has been chosen yet, so the export starts from all records.
    EXPECT_EQ(cellTitled("Period").valueText, periodName(PeriodType::allRecords()));
    tap("Period");
    // With the clock in March 2024, this month leaves out the sample's February entries. Choosing
    // a period returns by itself, whereas the category list below waits for its bar button.
    tap(periodName(PeriodType::period(Period::thisMonth)));
    ASSERT_NE(dynamic_cast<ExportViewController*>(top()), nullptr) << "a choice goes back to the export";
    EXPECT_EQ(cellTitled("Period").valueText, periodName(PeriodType::period(Period::thisMonth)));

    const auto allCategories = cellTitled("Categories").valueText;
    tap("Categories");
    // All categories are ticked at first, so this tap takes Transport out. Food and Salary remain,
    // as the stored names show.
    tap("Transport");
    top()->tapRightBarButton();
    fakes.settle();
    ASSERT_NE(dynamic_cast<ExportViewController*>(top()), nullptr) << "done goes back to the export";
    EXPECT_NE(cellTitled("Categories").valueText, allCategories);
    auto& settings = app->allDependencies().settingsStorage();
    EXPECT_EQ(settings.storedCategoryNames(Purpose::export_), (std::vector<std::string>{"Food", "Salary"}));
    // The choice is stored per purpose. Without that separation, narrowing an export would
    // silently narrow the report as well.
    EXPECT_EQ(settings.storedCategoryNames(Purpose::report), std::nullopt) << "the report keeps its own";

    tap("Export and send");
    // Checked before anything is settled or advanced: the overlay is up, and the mail may only
    // appear once its mark has passed.
    EXPECT_NE(dynamic_cast<CircularProgressViewController*>(frontmost()), nullptr);
    EXPECT_THAT(fakes.mailComposer->mails, IsEmpty()) << "the mail waits for the overlay";
    overlayEnds();
    EXPECT_EQ(frontmost(), nullptr);

    ASSERT_EQ(fakes.mailComposer->mails.size(), 1u);
    const auto& mail = fakes.mailComposer->mails[0];
    EXPECT_THAT(mail.recipients, IsEmpty());
    EXPECT_EQ(mail.subject, "Purso entries");
    EXPECT_THAT(mail.body, HasSubstr("3 entries"));
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].mimeType, "application/purso");
    EXPECT_THAT(mail.attachments[0].content->filename(), ::testing::EndsWith(" Kitchen Pad.csv"));
    // March's entries of Food and Salary, oldest first; Transport's and February's stay out.
    EXPECT_THAT(entriesOf(mail.attachments[0].content->data()),
                ElementsAre(PlainRecordData{100, "Salary", std::nullopt, "bonus", at(2024, 3, 5)},
                            PlainRecordData{-4.2, "Food", "Coffee", "coffee with Ann", at(2024, 3, 14, 9)},
                            PlainRecordData{-12.5, "Food", std::nullopt, "lunch", at(2024, 3, 14, 13)}));
}

// A mail program that takes the mail and then fails (none set up) is heard: the export, the
// problem report and the feedback each say so, as for no mail program at all.
TEST_F(MoreTabEndToEnd, AMailProgramThatFailsAfterwardsIsSaidByEachMail) {
    launch();
    // The row is tapped by the loop, and send does what is still needed. The export has a button
    // and an overlay to pass, while the other two hand over their mail as soon as the row is
    // tapped.
    const struct {
        const char* row;
        std::function<void()> send;
    } mails[] = {
        {"Export",
         [this] {
             tap("Export and send");
             overlayEnds();
         }},
        {"Report a problem", [this] { fakes.settle(); }},
        {"Send feedback", [this] { fakes.settle(); }},
    };
    for (const auto& mail : mails) {
        SCOPED_TRACE(mail.row);
        // One fake composer serves all three mails, so the list is emptied to make the count of
        // one below belong to this mail alone.
        fakes.mailComposer->laterFailures.clear();
        openMore(mail.row);
        mail.send();
        ASSERT_EQ(fakes.mailComposer->laterFailures.size(), 1u) << "handed to the mail program";
        EXPECT_EQ(shownAlert(), nullptr);
        // Runs the callback the application left with the mail program, as if the program reported
        // its failure now. Until this moment no alert may be shown.
        fakes.mailComposer->laterFailures.front()();
        fakes.settle();
        ASSERT_NE(shownAlert(), nullptr);
        EXPECT_EQ(alert().message(), localizedText("OthersFlow", "canNotSendMailMessage"));
        // The alert has to be closed, or it would still be in front when the next mail's row is
        // opened.
        tapButton("OK");
    }
}

TEST_F(ExportEndToEnd, WithoutAMailProgramAnAlertSaysSoAndNothingIsExported) {
    // Switched off after the application has started, so the export has to ask for a mail program
    // when tapped and not only at launch.
    fakes.mailComposer->available = false;
    tap("Export and send");
    EXPECT_EQ(alert().message(), localizedText("OthersFlow", "canNotSendMailMessage"));
    tapButton("OK");
    // After the alert nothing else may be in front: the progress overlay is not shown for an
    // export that cannot be sent.
    EXPECT_EQ(frontmost(), nullptr);
    EXPECT_THAT(fakes.mailComposer->mails, IsEmpty());
    EXPECT_NE(dynamic_cast<ExportViewController*>(top()), nullptr);
}

// Backups

constexpr char kStartUpBackup[] = "2024-03-20 12:00:00 ##5##Kitchen Pad#AUTO#.csv";

// A backup's row shows what its file name carries. In kStartUpBackup these are 2024-03-20
// 12:00:00, a count of 5 between the ## marks, the device Kitchen Pad, and #AUTO#, which the row
// shows as "Automatic".
TEST_F(MoreTabEndToEnd, BackingUpNowListsTheBackupFirstWithItsDateDeviceAndCount) {
    launch();
    ASSERT_THAT(backupFiles(), ElementsAre(kStartUpBackup)) << "the automatic backup at start-up";
    // The sixth entry and the later clock make the second backup differ from the first in both
    // count and date, so the two rows cannot be confused.
    ASSERT_TRUE(addNamed(store(), -7, "Transport", at(2024, 3, 19), "taxi"));
    fakes.clock->setNow(at(2024, 3, 21, 9));

    openMore("Cloud backup");
    ASSERT_NE(dynamic_cast<BackupViewController*>(top()), nullptr);
    // The sections are addressed by position: the switch, the automatic backup's interval, the
    // button, and then the list of backups, which the other backup tests also reach as section 3.
    EXPECT_THAT(rows(0), ElementsAre("Cloud backup |  | On"));
    EXPECT_THAT(rows(1), ElementsAre("Automatic backup |  | Daily"));
    EXPECT_THAT(rows(2), ElementsAre("Back up now |  | "));
    EXPECT_THAT(rows(3), ElementsAre(day(2024, 3, 20) + " | Kitchen Pad · 5 entries | Automatic"));

    tap("Back up now");
    overlayEnds();
    EXPECT_EQ(frontmost(), nullptr);
    // The file names sort oldest first, while the screen lists the newest first. A backup made by
    // hand has no #AUTO# in its name and so an empty value in its row.
    EXPECT_THAT(backupFiles(), ElementsAre(kStartUpBackup, "2024-03-21 09:00:00 ##6##Kitchen Pad.csv"));
    EXPECT_THAT(rows(3), ElementsAre(day(2024, 3, 21) + " | Kitchen Pad · 6 entries | ",
                                     day(2024, 3, 20) + " | Kitchen Pad · 5 entries | Automatic"));
}

TEST_F(MoreTabEndToEnd, DeletingABackupAsksFirstAndCancelKeepsIt) {
    launch();
    openMore("Cloud backup");
    ASSERT_THAT(rows(3), ::testing::SizeIs(1));

    // Stands for the swipe's delete on the first backup. It only raises the question; the file
    // goes when the alert's button is tapped.
    table().commitDelete({3, 0});
    EXPECT_EQ(alert().message(), "Are you sure you want to delete the backup made on " + day(2024, 3, 20) +
                                     " on the device Kitchen Pad? It holds 5 entries.");
    tapButton("Cancel");
    EXPECT_THAT(backupFiles(), ElementsAre(kStartUpBackup));
    EXPECT_THAT(rows(3), ::testing::SizeIs(1));

    table().commitDelete({3, 0});
    tapButton("Delete");
    // Both the folder and the screen are checked, since the list has to be read again after the
    // file is gone.
    EXPECT_THAT(backupFiles(), IsEmpty());
    EXPECT_THAT(rows(3), IsEmpty());
}

// One restore policy and the journal it should leave. From a backup of five entries and one later
// entry, Replace leaves 5, Add leaves 5 + 5 + 1 = 11, and Merge leaves 5 + 1 = 6.
struct RestoreCase {
    std::string button;
    // How many times the journal then holds the backup's entries, and whether the entry made
    // after the backup is still there.
    int backupCopies;
    bool keepsLaterEntry;
    // The journal's history keeps it as this, named after the backup.
    JournalStep::Kind step;
};

// GoogleTest finds this by argument-dependent lookup and prints the button's name for a failing
// case instead of the bytes of the struct.
void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.button; }

class RestoreEndToEnd : public MoreTabEndToEnd, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreEndToEnd, RestoringABackupImportsItUnderTheChosenPolicy) {
    // The application's own import service is needed here, because the test judges the journal
    // that the import leaves behind.
    launch(true);
    // Read before the later entry is added, so it equals what the start-up backup holds and can
    // serve as the expected content.
    const auto backedUp = journal();
    ASSERT_EQ(backedUp.size(), 5u);
    const PlainRecordData later{-7, "Transport", std::nullopt, "taxi", at(2024, 3, 19)};
    ASSERT_TRUE(addNamed(store(), later.amount, later.category, later.date, later.note));

    openMore("Cloud backup");
    // The only backup is row 0 of section 3. Choosing it does not restore anything yet; the policy
    // is asked for first.
    table().didSelectRow({3, 0});
    fakes.settle();
    EXPECT_EQ(alert().title(), "Import entries");
    EXPECT_THAT(alert().message(), ::testing::StartsWith(std::string("“") + kStartUpBackup + "” holds "));
    tapButton(GetParam().button);
    overlayEnds();
    EXPECT_EQ(frontmost(), nullptr);

    std::vector<PlainRecordData> expected;
    for (int copy = 0; copy < GetParam().backupCopies; ++copy) expected.insert(expected.end(), backedUp.begin(), backedUp.end());
    if (GetParam().keepsLaterEntry) expected.push_back(later);
    // The expected entries are put together copy by copy, not in the journal's order, so they are
    // sorted before the comparison.
    EXPECT_EQ(journal(), sortedEntries(expected));
    EXPECT_THAT(backupFiles(), ElementsAre(kStartUpBackup)) << "a restore leaves the backup as it was";
    const auto steps = store().history();
    // The history may fail to load or be empty, and both are ruled out before its front is read.
    // The front is the newest step, so it has to be the restore and not the entry added just
    // before it.
    ASSERT_TRUE(steps && !steps->empty());
    EXPECT_EQ(steps->front().kind, GetParam().step);
    EXPECT_EQ(steps->front().subject, kStartUpBackup);
}

// The button's text also becomes the test's name suffix. GoogleTest accepts only letters, digits
// and underscores there, so a label with a space would need another name.
INSTANTIATE_TEST_SUITE_P(Policies, RestoreEndToEnd,
                         ::testing::Values(RestoreCase{"Replace", 1, false, JournalStep::Kind::restore},
                                           RestoreCase{"Add", 2, true, JournalStep::Kind::importAdd},
                                           RestoreCase{"Merge", 1, true, JournalStep::Kind::importJoin}),
                         [](const auto& info) { return info.param.button; });

TEST_F(MoreTabEndToEnd, CancellingTheRestoreChangesNothing) {
    // With the real import service, an import that ran in spite of the cancel would change the
    // journal and be caught below.
    launch(true);
    const auto before = journal();
    openMore("Cloud backup");
    table().didSelectRow({3, 0});
    fakes.settle();
    tapButton("Cancel");
    EXPECT_EQ(frontmost(), nullptr);
    EXPECT_EQ(journal(), before);
}

// The automatic backup at start-up, by what the backup folder held before.
TEST(AutomaticBackupEndToEnd, IsWrittenAtStartUpOnlyWhenDue) {
    setCurrentLanguage("en");
    // The files found at start-up, whether sync is on, and the files expected afterwards. Every
    // case gets its own folder, fakes and application, which is why no fixture is used.
    struct Case {
        std::string what;
        std::vector<std::string> before;
        bool syncOn;
        std::vector<std::string> after;
    };
    const std::string written = kStartUpBackup;
    // Measured from noon on 20 March: this device's automatic backup of 10:00 is two hours old and
    // holds back a new one, while that of 11:00 the day before is 25 hours old and does not.
    // Backups made by hand or by another device never hold one back, and with sync off nothing is
    // written.
    const Case cases[] = {
        {"none yet", {}, true, {written}},
        {"this device's two hours ago", {"2024-03-20 10:00:00 ##5##Kitchen Pad#AUTO#.csv"}, true,
         {"2024-03-20 10:00:00 ##5##Kitchen Pad#AUTO#.csv"}},
        {"this device's a day and an hour ago", {"2024-03-19 11:00:00 ##5##Kitchen Pad#AUTO#.csv"}, true,
         {"2024-03-19 11:00:00 ##5##Kitchen Pad#AUTO#.csv", written}},
        {"one made by hand an hour ago", {"2024-03-20 11:00:00 ##5##Kitchen Pad.csv"}, true,
         {"2024-03-20 11:00:00 ##5##Kitchen Pad.csv", written}},
        {"another device's an hour ago", {"2024-03-20 11:00:00 ##5##Office#AUTO#.csv"}, true,
         {"2024-03-20 11:00:00 ##5##Office#AUTO#.csv", written}},
        {"none yet", {}, false, {}},
        {"this device's a day and an hour ago", {"2024-03-19 11:00:00 ##5##Kitchen Pad#AUTO#.csv"}, false,
         {"2024-03-19 11:00:00 ##5##Kitchen Pad#AUTO#.csv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what + (c.syncOn ? "" : ", sync off"));
        // Declared before the fakes and the application, so it is destroyed after them and the
        // folder outlives everything that may still use it.
        TempFolder folder;
        AppTestPorts fakes;
        fakes.clock->setNow(at(2024, 3, 20));
        (void)fakes.userDefaults->set(settingsKeys::kKeyShouldShowOnboarding, true);
        (void)fakes.userDefaults->set(settingsKeys::kKeyICloudSync, c.syncOn);
        auto ports = fakes.ports(folder.path());
        const auto documents = folder.path() / "backups" / "Documents";
        std::filesystem::create_directories(documents);
        // The files must be there before start-up looks for them. Their content is no real entry,
        // as the cases differ only in the names.
        for (const auto& name : c.before) std::ofstream(documents / name) << "old\n";

        AppDelegate app(std::move(ports));
        addSampleJournal(app.allDependencies().storage());
        ASSERT_TRUE(app.didFinishLaunching());
        fakes.settle();
        // The table lists its names in reading order, while filesIn() returns them sorted, so a
        // sorted copy is compared.
        auto after = c.after;
        std::ranges::sort(after);
        EXPECT_EQ(filesIn(documents), after);
    }
}

TEST_F(MoreTabEndToEnd, TheAutomaticBackupRunsAgainWhenTheApplicationComesBackOnceItIsDue) {
    launch();
    ASSERT_THAT(backupFiles(), ElementsAre(kStartUpBackup));
    // Going to the background and back makes the application look again whether a backup is due,
    // without a new launch.
    fakes.clock->setNow(at(2024, 3, 20, 18));
    app->didEnterBackground();
    app->willEnterForeground();
    fakes.settle();
    EXPECT_THAT(backupFiles(), ElementsAre(kStartUpBackup)) << "six hours later: not due";

    // One day and one minute after the first backup. The new file again counts five entries, since
    // nothing was added in between.
    fakes.clock->setNow(at(2024, 3, 21, 12, 1));
    app->didEnterBackground();
    app->willEnterForeground();
    fakes.settle();
    EXPECT_THAT(backupFiles(), ElementsAre(kStartUpBackup, "2024-03-21 12:01:00 ##5##Kitchen Pad#AUTO#.csv"));
}

// Support mail

// The menu's contacts come from the container's ports: a build without addresses (the default)
// shows no support mail, help, community or rating row; with them the rating row opens its page.
TEST_F(MoreTabEndToEnd, WithoutAddressesTheMenuEndsWithAbout) {
    // The contacts are handed over when launch() builds the ports, so they have to be set before
    // it.
    fakes.contacts = {};
    launch();
    select(kMoreTab);
    EXPECT_THAT(rows(table().tableDataSource()->numberOfSections() - 1), ElementsAre("About Purso |  | "));
}

TEST_F(MoreTabEndToEnd, TheSupportAddressAndTheReviewPageBringTheirRows) {
    fakes.contacts = {"support@example.org", "", "", "https://example.org/review"};
    launch();
    select(kMoreTab);
    // Matches the whole last section in order, so a row that should not be there fails the test
    // just as a missing one does.
    EXPECT_THAT(rows(table().tableDataSource()->numberOfSections() - 1),
                ElementsAre("Report a problem |  | ", "Send feedback |  | ", "Rate Purso |  | "));
    tap("Rate Purso");
    EXPECT_THAT(fakes.linkOpener->opened, ElementsAre("https://example.org/review"));
    // Opening the review page leaves the menu on top, so the next row can be tapped without going
    // back first.
    tap("Report a problem");
    ASSERT_EQ(fakes.mailComposer->mails.size(), 1u);
    EXPECT_THAT(fakes.mailComposer->mails[0].recipients, ElementsAre("support@example.org"));
}

TEST_F(MoreTabEndToEnd, TheProblemReportMailNamesTheVersionTheMachineAndTheSystem) {
    fakes.deviceInfo->model = "ThinkPad X1 Carbon Gen 11";
    launch();
    // The expected body below is built with the same function, so an empty version would pass
    // there unnoticed.
    ASSERT_FALSE(applicationVersion().empty());
    openMore("Report a problem");
    ASSERT_EQ(fakes.mailComposer->mails.size(), 1u);
    const auto& mail = fakes.mailComposer->mails[0];
    EXPECT_EQ(mail.subject, "Purso problem report");
    // The version and the system are asked from the application's own functions, which lets the
    // text match on whatever machine runs the test. Only the model comes from the fake device set
    // above.
    EXPECT_EQ(mail.body, "\n\n\nVersion " + applicationVersion() + ", ThinkPad X1 Carbon Gen 11, " +
                             operatingSystemDescription());
    EXPECT_THAT(mail.attachments, IsEmpty());

    fakes.mailComposer->available = false;
    tap("Report a problem");
    EXPECT_EQ(alert().message(), localizedText("OthersFlow", "canNotSendMailMessage"));
    // Still the one mail from before: the second tap ended in the alert and handed nothing over.
    EXPECT_EQ(fakes.mailComposer->mails.size(), 1u);
}

}  // namespace
}  // namespace purso::testing

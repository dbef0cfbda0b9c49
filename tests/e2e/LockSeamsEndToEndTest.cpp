// Every way a question or a task can reach the journal, against the lock: a save dialog open, an
// import's choice over the new-entry tab, a file queued behind a running import, an export by
// mail running, a batch change waiting behind its overlay, a restore's question and a delete
// confirmation. At the lock nothing has reached or left the journal, nothing of it is answerable,
// and after the PIN the question is back or its end is said.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <functional>

#include "app/AppCoordinator.h"
#include "app/AppDelegate.h"
#include "app/MainController.h"
#include "app/MainFlowCoordinator.h"
#include "batch/BatchChangesViewController.h"
#include "e2e/AppDriver.h"
#include "exchange/backups/BackupViewController.h"
#include "exchange/export/ExportViewController.h"
#include "journal/JournalViewController.h"
#include "kit/LockableNavigationController.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "model/DateFunctions.h"
#include "protection/screens/PinCodeViewController.h"
#include "settings/SettingsKeys.h"
#include "support/StoreByName.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::IsEmpty;

// Positions in the tab bar, as select() takes them and selectedIndex() returns them. Index 2 is
// skipped because no step here goes there.
constexpr int kNewEntryTab = 0;
constexpr int kJournalTab = 1;
constexpr int kMoreTab = 3;

// Fixture that runs the whole app on fakes and adds the lock-specific steps. The steps in kWays
// are free lambdas, not members, so the inherited helpers they call have to be made public here.
// GoogleTest builds a new fixture for each test, so one way's before and saved can't leak into the
// next.
class LockSeams : public AppDriver {
public:
    // For the table's steps below, which drive the fixture from outside.
    using AppDriver::app;
    using AppDriver::fakes;
    using AppDriver::folder;
    using AppDriver::frontmost;
    using AppDriver::journal;
    using AppDriver::select;
    using AppDriver::shownAlert;
    using AppDriver::store;
    using AppDriver::table;
    using AppDriver::tabs;
    using AppDriver::rowTitled;
    using AppDriver::tap;
    using AppDriver::tapButton;
    using AppDriver::top;

    // English is set first because the steps look up rows and buttons by literal titles such as
    // "Save as…" and "Replace". The fixed clock keeps dates the same from run to run.
    void SetUp() override {
        setCurrentLanguage("en");
        fakes.clock->setNow(*makeTimeStamp(2024, 3, 20, 12, 0, 0));
        (void)fakes.userDefaults->set(settingsKeys::kKeyShouldShowOnboarding, true);
    }

    // Starts the app with a sample journal and the PIN 1234. The import port has to be swapped
    // before the ports are moved into the delegate, and the PIN has to be stored before
    // didFinishLaunching() so that the app comes up locked. Callers must unlock before they open
    // anything behind the lock.
    void launch(bool realImport) {
        auto ports = fakes.ports(folder.path());
        if (realImport) ports.makeImportService = AllDependencies::standardImportService;
        app = std::make_unique<AppDelegate>(std::move(ports));
        addSampleJournal(store());
        app->allDependencies().pinCodeStorage().storePinCode("1234");
        ASSERT_TRUE(app->didFinishLaunching());
        fakes.settle();
    }

    // Returns null when the tab shows no PIN screen. The cast to a reference instead throws if the
    // tab's stack isn't lockable at all, which would be a broken setup, not a state to test for.
    PinCodeViewController* lockScreen(int tab) const {
        auto& lockable = dynamic_cast<LockableNavigationController&>(stack(tab));
        return dynamic_cast<PinCodeViewController*>(lockable.unlockScreen());
    }
    // Enters the PIN on the given tab and expects the whole app to be unlocked afterwards, not
    // just that tab. The digits must match the PIN stored by launch().
    void unlockOn(int tab) {
        select(tab);
        auto* screen = lockScreen(tab);
        ASSERT_NE(screen, nullptr) << "tab " << tab << " asks for the PIN";
        // The PIN screen may be let go as soon as the unlock goes through, so a reference is held
        // while the loop is still calling into it.
        auto keepAlive = screen->shared_from_this();
        for (char digit : std::string("1234")) screen->tapDigit(digit - '0');
        // The last digit alone doesn't finish the unlock: the screen waits for its completion
        // pause, and the fake queue gets past that only when it is advanced.
        fakes.mainQueue->advance(PinCodeViewController::kCompletionPause);
        fakes.settle();
        ASSERT_FALSE(app->mainController()->isLocked());
    }
    void openMore(const std::string& row) {
        select(kMoreTab);
        // An earlier visit may have left a screen pushed on this tab. Going back to the root,
        // without animation, makes sure the row is looked up in the root list.
        stack(kMoreTab).popToRootViewController(false);
        tap(row);
    }
    std::filesystem::path writeFile(const std::string& name, const std::string& bytes) {
        const auto file = folder.path() / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is handed to the app.
        std::ofstream(file) << bytes;
        return file;
    }
    // Carries a progress overlay to its end: the first settle lets the work finish, the advance
    // passes the time its closing mark stays up, and the second settle runs whatever follows. It
    // is also used while locked, so that a check for nothing happening comes after the work had
    // its chance.
    void overlayEnds() {
        fakes.settle();
        fakes.mainQueue->advance(CircularProgressViewController::kMarkDuration);
        fakes.settle();
    }
    // The placeholder makes a missing alert show up as a readable mismatch in the comparison
    // instead of a null dereference.
    std::string alertTitle() const { return shownAlert() ? shownAlert()->title() : std::string("(none)"); }

    // What a way keeps between its steps.
    std::vector<PlainRecordData> before;
    // Where the save dialog's answer points. The file's existence tells whether the export was
    // written.
    std::filesystem::path saved;
};

// One row of the table. The steps run in the order they are declared, with the lock falling after
// open and the PIN entered before afterThePin. Only meanwhile may be left empty; the test calls
// the others without checking.
struct Way {
    const char* name;
    bool realImport;
    // Opens the question or starts the task, unlocked.
    std::function<void(LockSeams&)> open;
    // While locked: what may arrive meanwhile (an answer, a task's end) arrives.
    std::function<void(LockSeams&)> meanwhile;
    // Nothing has reached or left the journal.
    std::function<void(LockSeams&)> nothingHappened;
    // After the PIN: the question is back, or its end was said.
    std::function<void(LockSeams&)> afterThePin;
};

// GoogleTest finds this by argument lookup and prints the way's name in failures, where it would
// otherwise dump the struct's bytes.
void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

// The lambdas capture nothing and get the fixture as an argument, since the table is built before
// any test runs. For the same reason localizedText() is called inside the steps, after SetUp() has
// chosen the language.
const Way kWays[] = {
        {"the save dialog open", false,
         [](LockSeams& t) {
             t.saved = t.folder.path() / "export.csv";
             t.openMore("Export");
             t.tap("Save as…");
             ASSERT_TRUE(t.fakes.fileSaveDialog->open) << "the dialog asks";
         },
         [](LockSeams& t) {
             EXPECT_FALSE(t.fakes.fileSaveDialog->open) << "the lock closed the dialog";
         },
         [](LockSeams& t) { EXPECT_FALSE(std::filesystem::exists(t.saved)); },
         [](LockSeams& t) {
             // One question when the row was tapped and one after the PIN make two.
             EXPECT_EQ(t.fakes.fileSaveDialog->questionsAsked, 2) << "asked again after the PIN";
             ASSERT_TRUE(t.fakes.fileSaveDialog->answer(t.saved));
             t.overlayEnds();
             EXPECT_TRUE(std::filesystem::exists(t.saved)) << "the export is written once answered";
         }},
        {"a destination chosen in a dialog the desktop kept open", false,
         [](LockSeams& t) {
             t.saved = t.folder.path() / "kept-open.csv";
             // Must be set before the dialog opens. The dialog then outlives the lock, and an
             // answer can still arrive while locked.
             t.fakes.fileSaveDialog->staysOpen = true;
             t.openMore("Export");
             t.tap("Save as…");
         },
         [](LockSeams& t) {
             // The fake still delivers the answer, so the refusal has to come from the app. The
             // missing file below is what proves it.
             ASSERT_TRUE(t.fakes.fileSaveDialog->answer(t.saved));
             t.overlayEnds();
         },
         [](LockSeams& t) { EXPECT_FALSE(std::filesystem::exists(t.saved)) << "the answer is refused"; },
         [](LockSeams& t) {
             EXPECT_EQ(t.fakes.fileSaveDialog->questionsAsked, 2) << "the question comes back";
             EXPECT_FALSE(std::filesystem::exists(t.saved));
         }},
        {"an import's choice over the new-entry tab", false,
         [](LockSeams& t) {
             t.select(kNewEntryTab);
             t.app->openFile(t.writeFile("April.csv", "header\n"));
             t.fakes.settle();
             ASSERT_NE(t.shownAlert(), nullptr);
         },
         {},
         [](LockSeams& t) { EXPECT_THAT(t.fakes.importService->requests, IsEmpty()); },
         [](LockSeams& t) {
             ASSERT_NE(t.shownAlert(), nullptr) << "the choice is back";
             t.tapButton("Replace");
             EXPECT_EQ(t.fakes.importService->requests.size(), 1u) << "and answerable";
         }},
        {"a file queued behind a running import", false,
         [](LockSeams& t) {
             t.select(kNewEntryTab);
             t.app->openFile(t.writeFile("April.csv", "header\n"));
             t.fakes.settle();
             t.tapButton("Add");
             ASSERT_EQ(t.fakes.importService->requests.size(), 1u);
             t.app->openFile(t.writeFile("May.csv", "header\n"));
             t.fakes.settle();
         },
         [](LockSeams& t) {
             // The running import ends while locked: the queued file's question would be next.
             t.fakes.importService->requests.front().completion(true);
             // Lets the first import's overlay run out, the moment at which the queued file would
             // otherwise ask its question.
             t.overlayEnds();
         },
         [](LockSeams& t) { EXPECT_EQ(t.fakes.importService->requests.size(), 1u); },
         [](LockSeams& t) {
             t.overlayEnds();
             EXPECT_THAT(t.shownAlert() ? t.shownAlert()->message() : "", ::testing::HasSubstr("May.csv"))
                 << "the queued file asks after the PIN";
         }},
        {"an export by mail running", false,
         [](LockSeams& t) {
             t.openMore("Export");
             t.tap("Export and send");
             ASSERT_NE(dynamic_cast<CircularProgressViewController*>(t.frontmost()), nullptr);
         },
         [](LockSeams& t) { t.overlayEnds(); },
         [](LockSeams& t) { EXPECT_THAT(t.fakes.mailComposer->mails, IsEmpty()) << "no mail while locked"; },
         [](LockSeams& t) {
             t.overlayEnds();
             // Exactly one: the finished export is held back during the lock, neither lost nor
             // sent twice.
             EXPECT_EQ(t.fakes.mailComposer->mails.size(), 1u) << "the mail goes once the PIN was entered";
         }},
        {"a batch change behind its overlay", false,
         [](LockSeams& t) {
             // Enough entries for the change to go behind the overlay instead of being applied at
             // once.
             for (std::size_t i = 0; i < BatchChangesViewController::kOverlayEntries; ++i)
                 ASSERT_TRUE(addNamed(t.store(), -1, "Food", *makeTimeStamp(2024, 3, 1, 12, 0, 0)));
             // Taken after the entries above were added; an earlier snapshot would differ from the
             // journal even if the batch change did nothing.
             t.before = t.journal();
             t.openMore(localizedText("OthersFlow", "batchChanges"));
             auto& batch = dynamic_cast<BatchChangesViewController&>(*t.top());
             batch.setCategory(categoryNamed(t.store(), "Food"), false);
             batch.setCategory(categoryNamed(t.store(), "Transport"), true);
             batch.reloadData();
             // With no matching entries there would be nothing to apply, and the later checks
             // would pass without testing anything.
             ASSERT_FALSE(batch.state().records.empty());
             // Tapped without letting the main queue run: the change waits behind the overlay.
             const auto apply = t.rowTitled(localizedText("BatchChanges", "apply"));
             ASSERT_TRUE(apply);
             batch.didSelectRow(*apply);
             ASSERT_NE(dynamic_cast<CircularProgressViewController*>(t.frontmost()), nullptr);
         },
         [](LockSeams& t) { t.overlayEnds(); },
         [](LockSeams& t) { EXPECT_EQ(t.journal(), t.before) << "nothing moved while locked"; },
         [](LockSeams& t) {
             t.overlayEnds();
             // Unlike the mail, a batch change caught by the lock is not resumed after the PIN. It
             // ends with the failure alert and leaves the journal as it was.
             EXPECT_EQ(t.alertTitle(), localizedText("BatchChanges", "applyFailedTitle")) << "its end is said";
             EXPECT_EQ(t.journal(), t.before);
         }},
        {"a restore's question", true,
         [](LockSeams& t) {
             t.before = t.journal();
             t.openMore("Cloud backup");
             t.table().didSelectRow({3, 0});
             t.fakes.settle();
             ASSERT_EQ(t.alertTitle(), "Import entries");
         },
         {},
         [](LockSeams& t) { EXPECT_EQ(t.journal(), t.before); },
         [](LockSeams& t) {
             ASSERT_EQ(t.alertTitle(), "Import entries") << "the question is back";
             t.tapButton("Cancel");
         }},
        {"a delete confirmation", false,
         [](LockSeams& t) {
             t.before = t.journal();
             t.select(kJournalTab);
             dynamic_cast<JournalViewController&>(*t.top()).commitDelete({0, 0});
             ASSERT_NE(t.shownAlert(), nullptr);
         },
         {},
         [](LockSeams& t) { EXPECT_EQ(t.journal(), t.before); },
         [](LockSeams& t) { EXPECT_NE(t.shownAlert(), nullptr) << "the confirmation is back, unanswered"; }},
};

// Kept apart from LockSeams because GetParam() works only in parameterised tests, while the TEST_F
// at the end needs the plain fixture.
class LockSeamsTable : public LockSeams, public ::testing::WithParamInterface<Way> {};

TEST_P(LockSeamsTable, TheQuestionOrTaskWaitsForThePinAndNothingReachesTheJournalMeanwhile) {
    const Way& way = GetParam();
    launch(way.realImport);
    // The app starts locked, so the way can be opened only after a first unlock.
    unlockOn(kMoreTab);
    way.open(*this);
    // A failed ASSERT inside a helper or lambda leaves only that function. Without this check the
    // test would go on to lock the app with no question or task open.
    if (HasFatalFailure()) return;

    app->didEnterBackground();
    fakes.settle();
    EXPECT_TRUE(app->mainController()->isLocked());
    // The lock moves to the new-entry tab, whichever tab the way was opened on.
    EXPECT_EQ(tabs().selectedIndex(), kNewEntryTab);
    EXPECT_EQ(tabs().presentedViewController(), nullptr) << "nothing answerable over the window";
    if (way.meanwhile) way.meanwhile(*this);
    // Checked a second time because an ending task or a late answer could have put up a new alert
    // since the first check.
    EXPECT_EQ(tabs().presentedViewController(), nullptr) << "nor after what came meanwhile";
    way.nothingHappened(*this);

    // Most ways were opened on another tab, so this also shows that a question returns wherever
    // the PIN is entered.
    unlockOn(kJournalTab);
    way.afterThePin(*this);
}

// Test names may hold only letters, digits and underscores, so everything else is dropped: "a
// restore's question" becomes "arestoresquestion". Names in the table must stay distinct after
// that.
INSTANTIATE_TEST_SUITE_P(Ways, LockSeamsTable, ::testing::ValuesIn(kWays), [](const auto& info) {
    std::string name;
    for (char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
});

// While locked the journal's own answers say so; the new entry and its categories stay usable.
TEST_F(LockSeams, WhileLockedTheControllerRefusesTheJournalButTakesANewEntry) {
    // No unlock follows, so the app is still in the locked state it started in.
    launch(false);
    auto& controller = *app->mainController();
    ASSERT_TRUE(controller.isLocked());
    const auto before = journal();
    EXPECT_EQ(controller.months().error(), StorageError::journalLocked);
    EXPECT_EQ(controller.searchRecords(std::string_view("lunch")).error(), StorageError::journalLocked);
    // Read straight from the store, which the lock doesn't cover. The refusals below thus concern
    // a real category and a real entry and can't be mistaken for "not found".
    const auto food = categoryNamed(store(), "Food");
    EXPECT_EQ(controller.deleteCategory(food.id).error(), StorageError::journalLocked) << "it takes entries along";
    const auto all = store().allRecords().value();
    EXPECT_EQ(controller.deleteRecord(all->front().id).error(), StorageError::journalLocked);
    EXPECT_EQ(controller.batchRecords(BatchFetchPredicate{.categoryId = food.id}).error(),
              StorageError::journalLocked);
    // An error alone isn't enough: the refused deletions must not have changed anything either.
    EXPECT_EQ(journal(), before);

    // Creating and listing categories is allowed while locked, in contrast to deleting one above,
    // because a new entry needs a category to go into.
    ASSERT_TRUE(controller.createCategory("Books"));
    ASSERT_TRUE(controller.categories());
    const auto books = categoryNamed(store(), "Books");
    ASSERT_TRUE(controller.addRecord(Record::Data{-3, books, std::nullopt, std::nullopt, all->front().data.date}));
    EXPECT_EQ(journal().size(), before.size() + 1) << "a new entry goes in while locked";
}

}  // namespace
}  // namespace purso::testing

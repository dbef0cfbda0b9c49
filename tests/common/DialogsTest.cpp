/*
 * Checks the delete confirmation and the import policy choice by their texts, buttons and answers,
 * then drives the whole import dialogue on a shown tab bar. In the dialogue tests the bytes go in
 * through runImportDialogue, the tapped policy turns them into a request recorded by the fake
 * importer, and the test itself calls that request's progress and completion. The manual queue
 * stands for time: a success or failure mark stays up until the test advances it. Calls within one
 * test share one ImportDialogueState, which makes a file handed over during a running dialogue
 * wait its turn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/import/ImportDialogue.h"
#include "common/import/ImportPolicyChoice.h"
#include "kit/KitFixture.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "kit/alerts/DeleteConfirmation.h"
#include "support/FakeImportService.h"
#include "support/ManualMainQueue.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;

// Keeps the alert's own order, so one ElementsAre checks wording, style and position together; the
// tests that tap by index rely on that order.
std::vector<std::pair<std::string, AlertAction::Style>> buttons(const AlertController& alert) {
    std::vector<std::pair<std::string, AlertAction::Style>> out;
    for (const auto& action : alert.actions()) out.emplace_back(action.title, action.style);
    return out;
}

class DialogsTest : public ::testing::Test {
protected:
    // The expected texts are English literals, so the language has to be set before an alert is
    // built.
    void SetUp() override { setCurrentLanguage("en"); }
};

TEST_F(DialogsTest, DeleteConfirmationNamesTheSubjectAndCountsTheEntriesTwice) {
    // The counts cover the plural rule: 1 gives "1 entry", while 0 and 3 give "entries", and the
    // number must agree in both sentences.
    struct Case {
        DeleteConfirmationSubject subject;
        int count;
        const char* message;
    } cases[] = {
        {DeleteConfirmationSubject::thisMonth, 1,
         "This month contains 1 entry. Are you sure you want to delete 1 entry?"},
        {DeleteConfirmationSubject::thisDay, 3, "This day contains 3 entries. Are you sure you want to delete 3 entries?"},
        {DeleteConfirmationSubject::thisCategory, 0,
         "This category contains 0 entries. Are you sure you want to delete 0 entries?"},
        {DeleteConfirmationSubject::thisSubcategory, 2,
         "This subcategory contains 2 entries. Are you sure you want to delete 2 entries?"},
    };
    for (const auto& c : cases) {
        auto alert = makeDeleteConfirmation(c.subject, c.count, [](DeleteConfirmationAlertResult) {});
        EXPECT_EQ(alert->title(), "Confirm deletion");
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_THAT(buttons(*alert), ElementsAre(std::pair{std::string("Delete"), AlertAction::Style::destructive},
                                                 std::pair{std::string("Cancel"), AlertAction::Style::cancel}));
    }
}

TEST_F(DialogsTest, EachButtonGivesItsAnswer) {
    // Indexed by button: 0 is Delete and 1 is Cancel, the order the test above fixes. Reordering
    // the alert's buttons means reordering this list.
    const std::vector<DeleteConfirmationAlertResult> deleteAnswers = {DeleteConfirmationAlertResult::delete_,
                                                                      DeleteConfirmationAlertResult::cancel};
    for (int button = 0; button < 2; ++button) {
        // Declared before the alert because the callback keeps a reference to it; a fresh list and
        // alert for each button keep the answers apart.
        std::vector<DeleteConfirmationAlertResult> answers;
        auto alert = makeDeleteConfirmation(DeleteConfirmationSubject::thisDay, 1,
                                            [&](DeleteConfirmationAlertResult r) { answers.push_back(r); });
        alert->tapAction(button);
        // The second tap must add nothing. If it answered again, the list would hold two items and
        // the one-element match below would fail.
        alert->tapAction(button);
        EXPECT_THAT(answers, ElementsAre(deleteAnswers[static_cast<std::size_t>(button)]));
    }

    // The button titled Merge, at index 2, answers with ImportPolicy::join, so the title and the
    // policy name differ here.
    const std::vector<ImportPolicyChoiceAlertResult> policyAnswers = {
        ImportPolicyChoiceAlertResult::chosen(ImportPolicy::replace), ImportPolicyChoiceAlertResult::chosen(ImportPolicy::add),
        ImportPolicyChoiceAlertResult::chosen(ImportPolicy::join), ImportPolicyChoiceAlertResult::cancel()};
    for (int button = 0; button < 4; ++button) {
        std::vector<ImportPolicyChoiceAlertResult> answers;
        auto alert = makeImportPolicyChoice({}, [&](ImportPolicyChoiceAlertResult r) { answers.push_back(r); });
        alert->tapAction(button);
        EXPECT_THAT(answers, ElementsAre(policyAnswers[static_cast<std::size_t>(button)]));
    }
}

TEST_F(DialogsTest, ImportPolicyChoiceNamesTheFileAndExplainsThePolicies) {
    // 1234 must come out as "1,234", with the English grouping comma.
    auto alert = makeImportPolicyChoice({"April.csv", 1234}, [](ImportPolicyChoiceAlertResult) {});
    EXPECT_EQ(alert->title(), "Import entries");
    // The three explanations are looked up rather than spelled out, so this fixes their order and
    // the blank lines between them but leaves their wording free to change.
    EXPECT_EQ(alert->message(), "“April.csv” holds 1,234 entries.\n\n" +
                                    localizedText("ImportPolicyChoice", "replaceInfo") + "\n\n" +
                                    localizedText("ImportPolicyChoice", "addInfo") + "\n\n" +
                                    localizedText("ImportPolicyChoice", "mergeInfo"));
    EXPECT_THAT(buttons(*alert), ElementsAre(std::pair{std::string("Replace"), AlertAction::Style::default_},
                                             std::pair{std::string("Add"), AlertAction::Style::default_},
                                             std::pair{std::string("Merge"), AlertAction::Style::default_},
                                             std::pair{std::string("Cancel"), AlertAction::Style::cancel}));
}

TEST_F(DialogsTest, TheChoiceCountsTheFilesNonBlankLinesButTheTitleLine) {
    struct Case {
        std::string data;
        std::size_t entries;
    };
    const std::string title = "Sum,Category,Subcategory,Note,Date";
    const std::string entry = "-12.50,Food,(null),(null),2024-03-14 12:00:00";
    // Blank lines, with spaces, tabs or carriage returns, do not count. The title plus two entries
    // has three non-blank lines and gives 2. Two entries without a title also give 2, so a first
    // line that is itself an entry is counted. In "a\n\nb\nc" the first line is no entry and
    // passes for the title, which leaves 2 of 3.
    for (const auto& c : std::vector<Case>{{"", 0},
                                           {"\n \r\n\t\n", 0},
                                           {title, 0},
                                           {title + "\n" + entry + "\r\n\n" + entry + "\n", 2},
                                           {entry + "\n" + entry, 2},
                                           {"a\n\nb\nc", 2}})
        EXPECT_EQ(offeredEntryCount(c.data), c.entries) << c.data;

    // With an empty file name the message falls back to "The file" instead of showing empty
    // quotes.
    EXPECT_THAT(makeImportPolicyChoice({"", 1}, [](ImportPolicyChoiceAlertResult) {})->message(),
                ::testing::StartsWith("The file holds 1 entry.\n\n"));
}

// A tab bar with a journal-like reloadable screen on top of its selected stack, in a window.
class ImportDialogueTest : public DialogsTest {
protected:
    // GoogleTest runs just the most derived SetUp, so the base one, which sets the language, has
    // to be called by hand.
    void SetUp() override {
        DialogsTest::SetUp();
        tabs->setViewControllers({std::make_shared<NavigationController>(top)});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
    }

    // Both this and overlay() give null when nothing is presented as well as when something of
    // another type is. A test that needs an empty screen therefore checks
    // presentedViewController() itself.
    AlertController* choice() const { return dynamic_cast<AlertController*>(tabs->presentedViewController()); }
    CircularProgressViewController* overlay() const {
        return dynamic_cast<CircularProgressViewController*>(tabs->presentedViewController());
    }

    // Members are destroyed in reverse order, so the state, the fixture's screen pointers and the
    // window go before the importer and the queue that the dialogue works with.
    ManualMainQueue queue;
    FakeImportService importer;
    Window window;
    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
    std::shared_ptr<ReloadableScreen> top = std::make_shared<ReloadableScreen>();
    std::shared_ptr<ImportDialogueState> importing = std::make_shared<ImportDialogueState>();
};

TEST_F(ImportDialogueTest, CancelStartsNothing) {
    runImportDialogue(*tabs, importer, "bytes", queue, importing);
    ASSERT_NE(choice(), nullptr);
    // The state counts as running from the moment the choice is shown, before any request exists.
    // That is what holds back a second file during the choice.
    EXPECT_TRUE(importing->running);
    // Index 3 is Cancel, after Replace, Add and Merge.
    choice()->tapAction(3);
    EXPECT_EQ(tabs->presentedViewController(), nullptr) << "no overlay";
    EXPECT_TRUE(importer.requests.empty());
    EXPECT_FALSE(importing->running);
}

TEST_F(ImportDialogueTest, FilesHandedOverDuringAnImportAreOfferedAfterItInTheirOrder) {
    runImportDialogue(*tabs, importer, "first", queue, importing);
    runImportDialogue(*tabs, importer, "second", queue, importing);  // during the choice
    choice()->tapAction(1);
    runImportDialogue(*tabs, importer, "third", queue, importing);  // during the import
    EXPECT_NE(overlay(), nullptr) << "no second choice over the overlay";
    // Success alone does not free the way: the mark is still up, so "fourth" joins the waiting
    // files behind "second" and "third".
    importer.requests.at(0).completion(true);
    runImportDialogue(*tabs, importer, "fourth", queue, importing);  // while the mark shows
    EXPECT_NE(overlay(), nullptr);
    ASSERT_EQ(importer.requests.size(), 1u);

    // Each waiting file in turn gets its own choice once the one before has ended, whatever
    // the answer.
    queue.advance(CircularProgressViewController::kMarkDuration);
    ASSERT_NE(choice(), nullptr) << "the second file is offered";
    choice()->tapAction(0);
    ASSERT_EQ(importer.requests.size(), 2u);
    EXPECT_EQ(importer.requests[1].data, "second");
    EXPECT_EQ(importer.requests[1].policy, ImportPolicy::replace);
    // A failed import shows its mark for the same time and then lets the next file through.
    importer.requests[1].completion(false);
    queue.advance(CircularProgressViewController::kMarkDuration);

    ASSERT_NE(choice(), nullptr) << "the third after a failed import too";
    // Cancelling "third" shows no mark, so the choice for "fourth" is up at once, without
    // advancing the queue.
    choice()->tapAction(3);
    ASSERT_NE(choice(), nullptr) << "the fourth after a cancelled choice";
    choice()->tapAction(2);
    // Three requests for four files: "first", "second" and "fourth", since the cancelled "third"
    // never reached the importer.
    ASSERT_EQ(importer.requests.size(), 3u);
    EXPECT_EQ(importer.requests[2].data, "fourth");
    importer.requests[2].completion(true);
    queue.advance(CircularProgressViewController::kMarkDuration);
    EXPECT_EQ(tabs->presentedViewController(), nullptr) << "nothing left to offer";
    EXPECT_FALSE(importing->running);
    EXPECT_TRUE(importing->waiting.empty());
}

TEST_F(ImportDialogueTest, SuccessReloadsTheSelectedTabsTopScreenThenShowsTheMark) {
    runImportDialogue(*tabs, importer, "bytes", queue, importing);
    choice()->tapAction(2);
    ASSERT_EQ(importer.requests.size(), 1u);
    EXPECT_EQ(importer.requests[0].data, "bytes");
    EXPECT_EQ(importer.requests[0].policy, ImportPolicy::join);
    ASSERT_NE(overlay(), nullptr);

    importer.requests[0].progress(0.5);
    EXPECT_EQ(overlay()->state(), CircularProgressViewController::State::progress);
    EXPECT_DOUBLE_EQ(overlay()->progress(), 0.5);

    importer.requests[0].completion(true);
    EXPECT_EQ(top->reloads, 1);
    EXPECT_EQ(overlay()->state(), CircularProgressViewController::State::success);
    // A repeated completion and a late progress call must change nothing: the reload count stays
    // at 1 and the progress stays at 0.5 rather than moving to 0.9.
    importer.requests[0].completion(true);
    importer.requests[0].progress(0.9);
    EXPECT_EQ(top->reloads, 1) << "only the first completion counts";
    EXPECT_DOUBLE_EQ(overlay()->progress(), 0.5);

    queue.advance(CircularProgressViewController::kMarkDuration);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
}

TEST_F(ImportDialogueTest, FailureShowsTheFailureMarkAndReloadsNothing) {
    runImportDialogue(*tabs, importer, "bytes", queue, importing);
    choice()->tapAction(0);
    EXPECT_EQ(importer.requests.at(0).policy, ImportPolicy::replace);
    importer.requests[0].completion(false);
    EXPECT_EQ(top->reloads, 0);
    EXPECT_EQ(overlay()->state(), CircularProgressViewController::State::failure);
    queue.advance(CircularProgressViewController::kMarkDuration);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
}

TEST_F(ImportDialogueTest, ALateAnswerAfterTheScreensAreGoneIsIgnored) {
    runImportDialogue(*tabs, importer, "bytes", queue, importing);
    choice()->tapAction(1);
    // Copied out of the importer, so the test can still call the callbacks after it has let go of
    // the screens.
    auto request = importer.requests.at(0);
    // The window, tabs and top each hold on to screens, so all three have to let go before the
    // callbacks run.
    window.setRootViewController(nullptr);
    tabs.reset();
    top.reset();
    request.progress(0.3);
    request.completion(true);
    queue.advance(10);
    // There is no screen left to inspect; the test passes by getting here without a crash.
    SUCCEED();
}

TEST_F(ImportDialogueTest, ReloadTargetIsTheFirstScreenThatCanReload) {
    EXPECT_EQ(screenToReloadAfterImport(*tabs), top.get()) << "the selected stack's top";

    auto plain = std::make_shared<TableViewController>();
    top->navigationController()->pushViewController(plain, false);
    // The reloadable screen is still in the stack below, but the search looks at the top screen
    // and does not go further down.
    EXPECT_EQ(screenToReloadAfterImport(*tabs), nullptr) << "a top screen that cannot reload is skipped";

    auto stack = std::make_shared<NavigationController>(std::make_shared<ReloadableScreen>());
    EXPECT_EQ(screenToReloadAfterImport(*stack), dynamic_cast<CanReloadData*>(stack->topViewController()));
    auto itself = std::make_shared<ReloadableScreen>();
    EXPECT_EQ(screenToReloadAfterImport(*itself), itself.get());
    // A screen passed in directly is judged by itself, even though this one sits in a stack above
    // a reloadable screen.
    EXPECT_EQ(screenToReloadAfterImport(*plain), nullptr);
}

}  // namespace
}  // namespace purso::testing

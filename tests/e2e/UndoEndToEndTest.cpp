// Undo in the whole application on a real store: the bar after a change this window made, its
// Undo and Redo, the window's undo and redo commands, the History screen of the More tab, the
// refusal alert, and the lock and the questions that keep every move away from the journal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/JournalUndo.h"
#include "app/MainController.h"
#include "e2e/AppDriver.h"
#include "kit/LockableNavigationController.h"
#include "kit/alerts/AlertController.h"
#include "model/DateFunctions.h"
#include "others/HistoryViewController.h"
#include "protection/screens/PinCodeViewController.h"
#include "settings/SettingsKeys.h"
#include "support/StoreByName.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Bar = JournalUndo::Bar;

constexpr int kJournalTab = 1;
constexpr int kMoreTab = 3;

class UndoEndToEnd : public AppDriver {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        fakes.clock->setNow(*makeTimeStamp(2024, 3, 20, 12, 0, 0));
        (void)fakes.userDefaults->set(settingsKeys::kKeyShouldShowOnboarding, true);
    }

    void launch(bool withPin = false) {
        app = std::make_unique<AppDelegate>(fakes.ports(folder.path()));
        addSampleJournal(store());
        if (withPin) app->allDependencies().pinCodeStorage().storePinCode("1234");
        ASSERT_TRUE(app->didFinishLaunching());
        fakes.settle();
    }

    JournalUndo& undo() const { return *app->journalUndo(); }
    MainController& controller() const { return *app->mainController(); }
    std::optional<Bar::Action> barAction() const { return undo().bar() ? undo().bar()->action : std::nullopt; }
    std::string barText() const { return undo().bar() ? undo().bar()->text : std::string("(no bar)"); }

    // The journal's March 2024, its 14th: the day's entries on top.
    void openTheFourteenthOfMarch() {
        select(kJournalTab);
        table().didSelectRow({0, 0});
        fakes.settle();
        table().didSelectRow({0, 0});
        fakes.settle();
    }
    int rowsOnTop() const { return table().tableDataSource()->numberOfRows(0); }

    void unlockOnTheJournal() {
        select(kJournalTab);
        auto& lockable = dynamic_cast<LockableNavigationController&>(stack(kJournalTab));
        auto* screen = dynamic_cast<PinCodeViewController*>(lockable.unlockScreen());
        ASSERT_NE(screen, nullptr);
        auto keepAlive = screen->shared_from_this();
        for (char digit : std::string("1234")) screen->tapDigit(digit - '0');
        fakes.mainQueue->advance(PinCodeViewController::kCompletionPause);
        fakes.settle();
        ASSERT_FALSE(controller().isLocked());
    }

    bool hasCategory(const std::string& name) const {
        const auto categories = store().categories();
        return categories && std::ranges::any_of(*categories, [&](const Category& c) { return c.data.name == name; });
    }

    HistoryViewController& history() const { return dynamic_cast<HistoryViewController&>(*top()); }
    std::vector<std::string> historyRows() const {
        std::vector<std::string> rows;
        const auto* source = table().tableDataSource();
        for (int r = 0; r < source->numberOfRows(0); ++r) {
            const auto cell = source->cell({0, r});
            rows.push_back(cell.title + (cell.valueText ? " [" + *cell.valueText + "]" : ""));
        }
        return rows;
    }
};

TEST_F(UndoEndToEnd, TheBarAfterADeleteBringsTheEntryBackThenRedoesItAndGoesAfterItsTime) {
    launch();
    EXPECT_FALSE(undo().bar()) << "no bar for the steps made before the window";
    openTheFourteenthOfMarch();
    const auto before = journal();
    const int shownBefore = rowsOnTop();
    table().commitDelete({0, 0});
    fakes.settle();
    const auto afterDelete = journal();
    ASSERT_EQ(afterDelete.size(), before.size() - 1);
    EXPECT_THAT(barText(), StartsWith("Deleted "));
    EXPECT_THAT(barText(), HasSubstr("Food"));
    EXPECT_EQ(barAction(), Bar::Action::undo);
    EXPECT_EQ(rowsOnTop(), shownBefore - 1);

    // Undo: the entry is back, and the day's list shows it at once.
    undo().tapBarButton();
    fakes.settle();
    EXPECT_EQ(journal(), before);
    EXPECT_EQ(rowsOnTop(), shownBefore);
    EXPECT_THAT(barText(), StartsWith("Undone: Deleted "));
    EXPECT_EQ(barAction(), Bar::Action::redo);

    // Redo: gone again, and the bar offers the undo once more.
    undo().tapBarButton();
    fakes.settle();
    EXPECT_EQ(journal(), afterDelete);
    EXPECT_EQ(rowsOnTop(), shownBefore - 1);
    EXPECT_THAT(barText(), StartsWith("Redone: Deleted "));
    EXPECT_EQ(barAction(), Bar::Action::undo);

    // The bar's time counts from its last text.
    fakes.mainQueue->advance(JournalUndo::kBarSeconds - 0.5);
    EXPECT_TRUE(undo().bar());
    fakes.mainQueue->advance(0.5);
    EXPECT_FALSE(undo().bar());
    undo().tapBarButton();
    EXPECT_EQ(journal(), afterDelete) << "a bar that has gone does nothing";
}

TEST_F(UndoEndToEnd, TheCommandsUndoAndRedoTheLatestStepFromAnyTab) {
    launch();
    openTheFourteenthOfMarch();
    const auto before = journal();
    table().commitDelete({0, 0});
    fakes.settle();
    const auto afterDelete = journal();
    select(0);
    undo().undoLatest();
    fakes.settle();
    EXPECT_EQ(journal(), before);
    EXPECT_THAT(barText(), StartsWith("Undone: "));
    undo().redoLatest();
    fakes.settle();
    EXPECT_EQ(journal(), afterDelete);
    EXPECT_THAT(barText(), StartsWith("Redone: "));
    // Nothing left to reapply: the alert says so, and the journal stays.
    undo().redoLatest();
    fakes.settle();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->title(), localizedText("Undo", "cannotRedo"));
    EXPECT_EQ(shownAlert()->message(), localizedText("Undo", "nothingToRedo"));
    tapButton(localizedText("Common", "ok"));
    EXPECT_EQ(journal(), afterDelete);
}

TEST_F(UndoEndToEnd, NothingMovesWhileAQuestionIsUpOrTheJournalIsLocked) {
    launch(true);
    unlockOnTheJournal();
    openTheFourteenthOfMarch();
    table().commitDelete({0, 0});
    fakes.settle();
    const auto afterDelete = journal();
    ASSERT_EQ(barAction(), Bar::Action::undo);

    // A question over the window: a month's delete confirmation.
    stack(kJournalTab).popToRootViewController(false);
    fakes.settle();
    table().commitDelete({0, 0});
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_FALSE(undo().mayMove());
    undo().tapBarButton();
    undo().undoLatest();
    undo().redoLatest();
    fakes.settle();
    EXPECT_EQ(journal(), afterDelete);
    tapButton(localizedText("Common", "cancel"));
    EXPECT_TRUE(undo().mayMove());

    // Locked: the bar goes, shows nothing of a new entry, and no command reaches the journal.
    app->didEnterBackground();
    fakes.settle();
    ASSERT_TRUE(controller().isLocked());
    EXPECT_FALSE(undo().bar());
    const Record::Data entry{-3, categoryNamed(store(), "Food"), std::nullopt, std::nullopt, *makeTimeStamp(2024, 3, 19, 8, 0, 0)};
    ASSERT_TRUE(controller().addRecord(entry));
    fakes.settle();
    const auto afterAdd = journal();
    EXPECT_FALSE(undo().bar()) << "nothing of the journal shows while it is locked";
    undo().undoLatest();
    undo().redoLatest();
    fakes.settle();
    EXPECT_EQ(journal(), afterAdd);
    EXPECT_FALSE(controller().undoSteps(std::nullopt, false));
    EXPECT_EQ(controller().undoSteps(std::nullopt, false).error().storage, StorageError::journalLocked);
    EXPECT_FALSE(controller().journalSteps());

    // After the PIN the latest step comes back at the command.
    unlockOnTheJournal();
    undo().undoLatest();
    fakes.settle();
    EXPECT_EQ(journal(), afterDelete);
}

TEST_F(UndoEndToEnd, TheHistoryListsTheStepsNewestFirstAndTakesBackOrReappliesTheChosenOne) {
    launch();
    // A category, and an entry filed in it: the category alone cannot go back.
    ASSERT_TRUE(controller().createCategory("Gifts"));
    const Record::Data gift{-20, categoryNamed(store(), "Gifts"), std::nullopt, std::nullopt, *makeTimeStamp(2024, 3, 19, 8, 0, 0)};
    ASSERT_TRUE(controller().addRecord(gift));
    fakes.settle();
    const auto withGift = journal();
    select(kMoreTab);
    tap(localizedText("Undo", "history"));
    const auto rows = historyRows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_THAT(rows[0], StartsWith("Added "));
    EXPECT_THAT(rows[0], HasSubstr("Gifts"));
    EXPECT_EQ(rows[1], "Added the category Gifts");
    const auto subtitle = table().tableDataSource()->cell({0, 0}).subtitle.value_or("");
    // When, by the application's clock in the device's zone, and which program.
    EXPECT_THAT(subtitle, ::testing::EndsWith(", 12:00 · purso_e2e_tests"));

    // The category's step: refused for the entry made since, which the alert names.
    table().didSelectRow({0, 1});
    fakes.settle();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->title(), localizedText("Undo", "cannotUndo"));
    EXPECT_THAT(shownAlert()->message(), HasSubstr(rows[0]));
    tapButton(localizedText("Common", "cancel"));
    EXPECT_EQ(journal(), withGift);

    // Again, taking the later step back too.
    table().didSelectRow({0, 1});
    fakes.settle();
    tapButton(localizedText("Undo", "undoTheseToo"));
    EXPECT_FALSE(hasCategory("Gifts"));
    EXPECT_EQ(journal().size(), withGift.size() - 1);
    EXPECT_EQ(historyRows()[0], rows[0] + " [undone]");
    EXPECT_EQ(historyRows()[1], rows[1] + " [undone]");

    // An undone row reapplies its step.
    table().didSelectRow({0, 1});
    fakes.settle();
    EXPECT_TRUE(hasCategory("Gifts"));
    EXPECT_EQ(historyRows()[1], rows[1]);
    table().didSelectRow({0, 0});
    fakes.settle();
    EXPECT_EQ(journal(), withGift);
    EXPECT_EQ(historyRows(), rows);
}

}  // namespace
}  // namespace purso::testing

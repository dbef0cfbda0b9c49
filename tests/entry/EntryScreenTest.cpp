// The entry screen in its flow, on a shown stack over a real store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include "common/DatePickerViewController.h"
#include "common/GenericCategoryPickingViewController.h"
#include "common/NoteViewController.h"
#include "entry/EntryFixture.h"
#include "entry/screens/RecordFlowCoordinator.h"
#include "entry/screens/RecordViewController.h"
#include "kit/HardwareInputRouting.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "model/DateFunctions.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using Kind = ScreenChange::Kind;

class EntryScreenTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        food = category("Food");
        bakery = subcategory(food, "Bakery");
        subcategory(food, "Coffee");
        category("Salary");
    }

    // The flow of the new-entry tab on the test's stack; the screen appears at once.
    std::shared_ptr<RecordFlowCoordinator> startNewEntry() {
        flow = std::make_shared<RecordFlowCoordinator>(stack,
                                                       RecordFlow::Input{RecordFlow::Purpose::newRecord()},
                                                       *services, *services, nullptr, presentation());
        flow->start();
        screen = flow->screen();
        screen->setObserver(changes.observer());
        return flow;
    }

    RecordViewController& entry() const { return *screen; }

    // Keys as on a keyboard: digits, '.', + - * /, '<' backspace, '!' the sign key, '^' hide.
    void type(const std::string& keys) {
        for (const char key : keys) {
            if (key == '<')
                entry().perform(AmountKeypadAction::backspace());
            else if (key == '!')
                entry().perform(AmountKeypadAction::changeSign());
            else if (key == '^')
                entry().perform(AmountKeypadAction::hide());
            else
                entry().perform(*keypadAction(KeyEvent::character(std::string(1, key))));
        }
    }

    // Value texts of the attribute rows: category, subcategory, note, date.
    std::vector<std::string> values() const {
        std::vector<std::string> out;
        const auto* rows = entry().tableDataSource();
        for (int r = 0; r < 4; ++r) out.push_back(rows->cell({1, r}).valueText.value_or("-"));
        return out;
    }
    Cell saveRow() const { return entry().tableDataSource()->cell({2, 0}); }
    std::string day(TimeStamp t) const {
        return periodFormatter->dayText(t, DayStringFormat::full, icu::Locale::getDefault());
    }

    CircularProgressViewController* overlay() const {
        return dynamic_cast<CircularProgressViewController*>(stack->presentedViewController());
    }

    Category food;
    Subcategory bakery;
    std::shared_ptr<RecordFlowCoordinator> flow;  // held as its parent would
    std::shared_ptr<RecordViewController> screen;
    ChangeLog changes;
};

TEST_F(EntryScreenTest, QuickInputWalksFromTheAmountToTheCategoryAndItsSubcategory) {
    startNewEntry();
    EXPECT_EQ(entry().title(), "New entry");
    EXPECT_EQ(entry().kind(), ScreenKind::record);
    EXPECT_TRUE(entry().isKeyboardOnScreen()) << "the keypad opens by itself";
    ASSERT_TRUE(entry().rightBarButtonItem());
    EXPECT_EQ(entry().rightBarButtonItem()->systemItem, BarButtonItem::SystemItem::done);
    EXPECT_EQ(entry().signKeyStyle().image, "minus");
    EXPECT_THAT(values(), ElementsAre("-", "-", "-", day(dateService->currentDate())));
    EXPECT_EQ(saveRow().titleColor, palette::tertiaryLabel);

    type("250");
    EXPECT_EQ(entry().amountCellViewModel().text, amountFormatter->amountText(-250));
    entry().tapRightBarButton();
    EXPECT_FALSE(entry().isKeyboardOnScreen());
    EXPECT_FALSE(entry().rightBarButtonItem());
    auto& categories = topAs<CategoryPickingViewController>();
    EXPECT_EQ(categories.title(), "Category");
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Food", "Salary")));

    tap("Food");
    auto& subcategories = topAs<SubcategoryPickingViewController>();
    EXPECT_EQ(subcategories.input.predicate, food);
    EXPECT_THAT(titles(), ElementsAre(ElementsAre("Bakery", "Coffee", "No subcategory")));

    tap("Bakery");
    EXPECT_EQ(top(), screen.get());
    EXPECT_THAT(values(), ElementsAre("Food", "Bakery", "-", day(dateService->currentDate())));
    EXPECT_EQ(saveRow().titleColor, palette::systemBlue);
    EXPECT_EQ(entry().quickInputState(), (QuickInputState{true, true, true}));
    mainQueue->drain();
    EXPECT_TRUE(flow->childCoordinators().empty()) << "each picker's flow is dropped after its answer";
}

TEST_F(EntryScreenTest, EachStepIsOfferedOnceAndNotWithQuickInputOff) {
    startNewEntry();
    type("^");
    EXPECT_EQ(top(), screen.get()) << "closing the keypad with 0 opens nothing";

    entry().didSelectRow({0, 0});
    EXPECT_TRUE(entry().isKeyboardOnScreen()) << "the amount row opens the keypad again";
    type("5^");
    ASSERT_NE(dynamic_cast<CategoryPickingViewController*>(top()), nullptr);
    stack->popViewController(true);
    mainQueue->drain();
    EXPECT_EQ(top(), screen.get()) << "backing out does not reopen the list";
    EXPECT_TRUE(flow->childCoordinators().empty()) << "the list's departure ends its flow";

    // Picking a category without subcategories ends the sequence.
    tap("Category");
    tap("Salary");
    EXPECT_EQ(top(), screen.get());
    EXPECT_THAT(values().at(0), "Salary");

    services->quickInput = false;
    entry().startOver();
    stack->pushViewController(std::make_shared<TableViewController>(), false);
    stack->popViewController(false);
    EXPECT_FALSE(entry().isKeyboardOnScreen()) << "quick input off: nothing opens by itself";
}

TEST_F(EntryScreenTest, RowTapsWhileTheKeypadIsShownOnlyDeselect) {
    startNewEntry();
    ASSERT_TRUE(entry().isKeyboardOnScreen());
    for (int row = 0; row < 4; ++row) entry().didSelectRow({1, row});
    entry().didSelectRow({2, 0});
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(stack->presentedViewController(), nullptr);
    EXPECT_EQ(changes.changes.back(), (ScreenChange{Kind::deselectRow, {{2, 0}}, {}, true}));

    type("^");
    entry().didSelectRow({1, 1});
    EXPECT_EQ(top(), screen.get()) << "no subcategory list without a category";
    entry().didSelectRow({1, 2});
    EXPECT_NE(dynamic_cast<NoteViewController*>(top()), nullptr);
}

TEST_F(EntryScreenTest, SavingNeedsACategoryAnAmountAndADate) {
    startNewEntry();
    type("^");
    changes.changes.clear();
    entry().saveEntry();
    EXPECT_EQ(changes.changes.back(), (ScreenChange{Kind::selectRow, {{1, 0}}, {}, true}))
        << "the category row as hint";
    EXPECT_EQ(overlay(), nullptr);

    entry().setCategory(food);
    entry().saveEntry();
    EXPECT_EQ(overlay(), nullptr) << "amount 0: nothing";
    EXPECT_EQ(services->stores, 0);
}

TEST_F(EntryScreenTest, ASavedNewEntryShowsTheMarkThenTheScreenStartsOver) {
    startNewEntry();
    type("12.5!^");
    stack->popViewController(false);  // the category list
    mainQueue->drain();
    entry().setCategory(food);
    entry().setSubcategory(bakery);
    entry().setNote("rolls");
    tap("Save");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->state(), CircularProgressViewController::State::success);
    EXPECT_TRUE(entry().isSaving());

    // Until the overlay has gone the entry stays as typed and nothing is stored twice.
    tap("Save");
    EXPECT_FALSE(deliverKeyPress(*stack, KeyEvent::character("7")));
    EXPECT_EQ(services->stores, 1);
    EXPECT_THAT(values(), ElementsAre("Food", "Bakery", "rolls", day(dateService->currentDate())));

    clock->advance(600);
    mainQueue->advance(CircularProgressViewController::kMarkDuration);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(entry().isSaving());
    EXPECT_EQ(entry().state().amountState.sign, AmountState::Sign::negative);
    EXPECT_TRUE(entry().state().amountState.stack().empty());
    EXPECT_THAT(values(), ElementsAre("-", "-", "-", day(dateService->currentDate())));
    EXPECT_EQ(entry().state().attributesState.date, dateService->currentDate());
    EXPECT_EQ(entry().quickInputState(), QuickInputState{});

    const auto stored = all();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].data, (Record::Data{12.5, food, bakery, "rolls", at(2024, 5, 10, 14, 30)}));
}

TEST_F(EntryScreenTest, UnderAnotherPresentationTheScreenNeitherTypesNorSaves) {
    startNewEntry();
    type("9");
    auto cover = CircularProgressViewController::present(*stack, *mainQueue);  // an import's overlay

    type("5");
    EXPECT_FALSE(entry().pressKey(KeyEvent::character("5")));
    entry().perform(AmountKeypadAction::hide());
    EXPECT_TRUE(entry().isKeyboardOnScreen()) << "the keypad keeps its state";
    cover->dismiss(false);
    type("^");
    stack->popViewController(false);  // the category list
    entry().setCategory(food);

    cover = CircularProgressViewController::present(*stack, *mainQueue);
    entry().saveEntry();
    tap("Save");
    entry().motionEnded();
    EXPECT_EQ(services->stores, 0) << "nothing stored under the overlay";
    EXPECT_EQ(stack->presentedViewController(), cover.get()) << "no overlay of its own";
    EXPECT_DOUBLE_EQ(entry().state().amountState.amount(), -9);

    cover->dismiss(false);
    entry().saveEntry();
    EXPECT_EQ(services->stores, 1) << "stored once nothing covers it";
}

TEST_F(EntryScreenTest, AFailedStoreShowsTheFailureMarkAndKeepsTheEntry) {
    startNewEntry();
    type("9^");
    stack->popViewController(false);
    entry().setCategory(food);
    services->failStores = true;
    entry().saveEntry();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->state(), CircularProgressViewController::State::failure);
    mainQueue->advance(CircularProgressViewController::kMarkDuration);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_DOUBLE_EQ(entry().state().amountState.amount(), -9);
    EXPECT_EQ(values().at(0), "Food");

    services->failStores = false;
    entry().saveEntry();
    mainQueue->advance(CircularProgressViewController::kMarkDuration);
    EXPECT_EQ(all().size(), 1u) << "saved on the next try";
}

TEST_F(EntryScreenTest, AChosenDateSurvivesTheReturnKeepingItsTimeButAnUntouchedEntryIsRestamped) {
    startNewEntry();
    type("^");
    tap("Date");
    auto& dates = topAs<DatePickerViewController>();
    EXPECT_EQ(dates.input().selectedDate, at(2024, 5, 10, 14, 30));
    dates.pickDay(2024, 4, 2);
    dates.tapRightBarButton();
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(entry().state().attributesState.date, at(2024, 4, 2, 14, 30));

    // Leaving and coming back later restamps the untouched entry with that moment.
    clock->advance(3600);
    stack->pushViewController(std::make_shared<TableViewController>(), false);
    stack->popViewController(false);
    EXPECT_EQ(entry().state().attributesState.date, at(2024, 5, 10, 15, 30));

    // Back without Done changes nothing.
    tap("Date");
    topAs<DatePickerViewController>().pickDay(2020, 1, 1);
    type("3");  // ignored: the keypad is not shown
    stack->popViewController(false);
    EXPECT_EQ(entry().state().attributesState.date, at(2024, 5, 10, 15, 30));

    // A typed entry keeps its date however often the screen comes back.
    entry().showKeypad();
    type("3^");
    stack->popViewController(false);  // the category list
    clock->advance(3600);
    stack->pushViewController(std::make_shared<TableViewController>(), false);
    stack->popViewController(false);
    EXPECT_EQ(entry().state().attributesState.date, at(2024, 5, 10, 15, 30));
}

TEST_F(EntryScreenTest, ANoteComesBackTrimmedAtItsEnds) {
    services->quickInput = false;
    startNewEntry();
    tap("Note");
    auto& note = topAs<NoteViewController>();
    EXPECT_EQ(note.title(), "Note");
    EXPECT_EQ(note.text(), "");
    EXPECT_EQ(note.fontSize(), 16);
    note.setText(" \n bread\nand milk \n");
    note.tapRightBarButton();
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(entry().state().attributesState.note, "bread\nand milk");

    tap("Note");
    EXPECT_EQ(topAs<NoteViewController>().text(), "bread\nand milk");
    topAs<NoteViewController>().setText("  \n ");
    topAs<NoteViewController>().tapRightBarButton();
    EXPECT_EQ(entry().state().attributesState.note, "") << "blank is an empty note, not none";
}

TEST_F(EntryScreenTest, ShakeClearsANewEntryOnlyWithTheSettingOn) {
    startNewEntry();
    type("42");
    EXPECT_TRUE(deliverShake(*stack));
    EXPECT_DOUBLE_EQ(entry().state().amountState.amount(), -42) << "setting off";
    EXPECT_FALSE(entry().isShakeToClearAvailable());

    services->shakeToClear = true;
    EXPECT_TRUE(entry().isShakeToClearAvailable());
    EXPECT_TRUE(deliverShake(*stack));
    EXPECT_TRUE(entry().state().amountState.stack().empty());
    EXPECT_FALSE(entry().isKeyboardOnScreen()) << "the keypad goes with the entry";
    EXPECT_FALSE(entry().rightBarButtonItem());
    EXPECT_EQ(entry().quickInputState(), QuickInputState{});

    // Another screen on top takes no shake for the entry.
    entry().showKeypad();
    type("7^");
    EXPECT_FALSE(deliverShake(*stack)) << "the category list is on top";
    EXPECT_DOUBLE_EQ(entry().state().amountState.amount(), -7);
}

TEST_F(EntryScreenTest, ThePhysicalKeyboardTypesOnTheKeypad) {
    services->quickInput = false;
    startNewEntry();
    EXPECT_FALSE(entry().isKeyboardOnScreen());
    EXPECT_FALSE(deliverKeyPress(*stack, KeyEvent::named(KeyEvent::Key::escape)))
        << "keypad hidden: not ours";
    EXPECT_FALSE(deliverKeyPress(*stack, KeyEvent::character("+")));

    for (const auto* key : {"1", "5", ",", "5", "*", "2"})
        EXPECT_TRUE(deliverKeyPress(*stack, KeyEvent::character(key)));
    EXPECT_TRUE(entry().isKeyboardOnScreen()) << "a digit opens the keypad";
    EXPECT_EQ(entry().amountCellViewModel().expressionText, "15.5 \u00D7 2");
    EXPECT_TRUE(deliverKeyPress(*stack, KeyEvent::named(KeyEvent::Key::backspace)));
    EXPECT_TRUE(deliverKeyPress(*stack, KeyEvent::named(KeyEvent::Key::f9)));
    EXPECT_EQ(entry().signKeyStyle(), ChangeSignButtonStyle::forSign(AmountState::Sign::positive));
    EXPECT_FALSE(deliverKeyPress(*stack, {KeyEvent::Key::character, "3", true})) << "a shortcut";
    EXPECT_TRUE(deliverKeyPress(*stack, KeyEvent::named(KeyEvent::Key::enter)));
    EXPECT_FALSE(entry().isKeyboardOnScreen());
    EXPECT_DOUBLE_EQ(entry().state().amountState.amount(), 15.5);
}

TEST_F(EntryScreenTest, LeavingTheScreenHidesTheKeypadAndTheSequenceGoesOnOnReturn) {
    startNewEntry();
    type("8");
    stack->pushViewController(std::make_shared<TableViewController>(), false);
    EXPECT_FALSE(entry().isKeyboardOnScreen());
    EXPECT_EQ(stack->viewControllers().size(), 2u) << "nothing opened behind the user's back";
    stack->popViewController(false);
    EXPECT_NE(dynamic_cast<CategoryPickingViewController*>(top()), nullptr);
}

class EditEntryScreenTest : public EntryScreenTest, public RecordFlow::Delegate {
protected:
    void didStoreRecord(Coordinator& flow) override {
        stored.push_back(&flow);
        stack->popViewController(true);
    }
    void recordFlowDidLeave(Coordinator& flow) override { left.push_back(&flow); }

    void startEditing(const Record& record) {
        stack->setViewControllers({std::make_shared<TableViewController>()}, false);
        flow = std::make_shared<RecordFlowCoordinator>(stack, RecordFlow::Input{RecordFlow::Purpose::editRecord(record)},
                                                       *services, *services, this, presentation());
        flow->start();
        screen = flow->screen();
    }

    std::vector<Coordinator*> stored;
    std::vector<Coordinator*> left;
};

TEST_F(EditEntryScreenTest, AnEditStartsFromTheEntryAndStoresUnderItsIdentifier) {
    add(25, food, at(2024, 3, 1, 18, 45), "dinner", bakery);
    const Record record = all().at(0);
    startEditing(record);
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(entry().title(), "");
    EXPECT_FALSE(entry().isKeyboardOnScreen()) << "no quick input on an edit";
    EXPECT_THAT(values(), ElementsAre("Food", "Bakery", "dinner", day(at(2024, 3, 1))));
    EXPECT_EQ(entry().amountCellViewModel().text, "+" + amountFormatter->amountText(25));

    services->shakeToClear = true;
    EXPECT_TRUE(deliverShake(*stack));
    EXPECT_DOUBLE_EQ(entry().state().amountState.amount(), 25) << "never on an edit";

    clock->advance(86400 * 30);
    stack->pushViewController(std::make_shared<TableViewController>(), false);
    stack->popViewController(false);
    EXPECT_EQ(entry().state().attributesState.date, at(2024, 3, 1, 18, 45)) << "an edit keeps its date";

    entry().didSelectRow({0, 0});
    type("<!^");
    tap("Save");
    EXPECT_TRUE(stored.empty()) << "reported once the overlay has gone";
    mainQueue->advance(CircularProgressViewController::kMarkDuration);
    EXPECT_THAT(stored, ElementsAre(flow.get()));
    EXPECT_NE(top(), screen.get()) << "closed by its parent";
    EXPECT_EQ(entry().state().attributesState.category, food) << "an edit does not start over";
    const auto records = all();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, record.id);
    EXPECT_EQ(records[0].data, (Record::Data{-2, food, bakery, "dinner", at(2024, 3, 1, 18, 45)}));
}

TEST_F(EditEntryScreenTest, GoingBackFromAnEditStoresNothingAndReportsTheLeaveOnce) {
    add(25, food, at(2024, 3, 1, 18, 45), "dinner", bakery);
    startEditing(all().at(0));
    EXPECT_TRUE(left.empty());

    // A picker on top is not a leave.
    tap("Note");
    mainQueue->drain();
    EXPECT_TRUE(left.empty());
    stack->popViewController(false);
    mainQueue->drain();
    EXPECT_TRUE(left.empty());

    entry().didSelectRow({0, 0});
    type("9");
    stack->popViewController(false);
    mainQueue->drain();
    EXPECT_THAT(left, ElementsAre(flow.get()));
    EXPECT_TRUE(stored.empty());
    EXPECT_DOUBLE_EQ(all().at(0).data.amount, 25) << "nothing stored by going back";
}

}  // namespace
}  // namespace purso::testing

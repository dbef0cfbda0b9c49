// The keypad's keys and the physical keyboard as keypad actions, and the entry's state rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/RecordState.h"
#include "entry/screens/AmountKeypadAction.h"
#include "entry/screens/ChangeSignButtonStyle.h"

namespace purso {
namespace {

using Action = AmountKeypadAction;
using Symbol = AmountState::InputSymbol;
using Op = AmountState::Operation;
using Step = QuickInputState::Step;

Action digit(int d) {
    return Action::input(Symbol::digit(*AmountState::digitFromRawValue(d)));
}
Action operation(Op o) {
    return Action::input(Symbol::operation(o));
}
Action comma() {
    return Action::input(Symbol::comma());
}

TEST(KeypadKeys, EachLayoutKeySendsItsActionAndOperationsSendTheInputsRawValues) {
    std::vector<Action> sent;
    for (const auto& key : AmountKeyboardLayout::keys()) {
        const auto action = keypadAction(key);
        ASSERT_TRUE(action) << "key at row " << key.slot.origin.row << " column " << key.slot.origin.column;
        sent.push_back(*action);
    }
    EXPECT_THAT(sent,
                ::testing::ElementsAre(Action::changeSign(), digit(1), digit(2), digit(3), digit(4), digit(5),
                                       digit(6), digit(7), digit(8), digit(9), comma(), digit(0),
                                       Action::backspace(), operation(Op::plus), operation(Op::minus),
                                       operation(Op::multiplier), operation(Op::divider), Action::hide()));
}

TEST(KeypadKeys, AForeignTagOrTitleSendsNothing) {
    using Kind = AmountKeyboardLayout::KeyKind;
    const AmountKeyboardLayout::Key keys[] = {
        {Kind::digit, 10, "10", {}, {}},
        {Kind::digit, -1, "", {}, {}},
        {Kind::operation, -1, "\u2212", {}, {}},  // a minus sign that is not the hyphen-minus
        {Kind::operation, -1, "x", {}, {}},
    };
    for (const auto& key : keys) EXPECT_FALSE(keypadAction(key)) << key.title;
}

TEST(PhysicalKeys, MapToKeypadActions) {
    using Key = KeyEvent::Key;
    const struct Case {
        KeyEvent event;
        std::optional<Action> expected;
    } cases[] = {
        {KeyEvent::character("0"), digit(0)},
        {KeyEvent::character("7"), digit(7)},
        {KeyEvent::character("."), comma()},
        {KeyEvent::character(","), comma()},
        {KeyEvent::character("+"), operation(Op::plus)},
        {KeyEvent::character("-"), operation(Op::minus)},
        {KeyEvent::character("*"), operation(Op::multiplier)},
        {KeyEvent::character("/"), operation(Op::divider)},
        {KeyEvent::character("\u00D7"), operation(Op::multiplier)},
        {KeyEvent::character("\u00F7"), operation(Op::divider)},
        {KeyEvent::named(Key::backspace), Action::backspace()},
        {KeyEvent::named(Key::delete_), Action::backspace()},
        {KeyEvent::named(Key::enter), Action::hide()},
        {KeyEvent::named(Key::escape), Action::hide()},
        {KeyEvent::named(Key::f9), Action::changeSign()},
        // Nothing else is keypad input.
        {KeyEvent::character("a"), std::nullopt},
        {KeyEvent::character("="), std::nullopt},
        {KeyEvent::character("12"), std::nullopt},
        {KeyEvent::character(""), std::nullopt},
        {KeyEvent::character("\u0661"), std::nullopt},  // an Arabic-Indic digit
        {KeyEvent::named(Key::other), std::nullopt},
        {{Key::character, "1", true}, std::nullopt},
        {{Key::character, "1", false, true}, std::nullopt},
        {{Key::backspace, "", false, false, true}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(keypadAction(c.event), c.expected) << "\"" << c.event.text << "\"";
}

TEST(SignKey, RedMinusForExpensesGreenPlusForIncome) {
    EXPECT_EQ(ChangeSignButtonStyle::forSign(AmountState::Sign::negative),
              (ChangeSignButtonStyle{"minus", "minus-inner", palette::amountRed}));
    EXPECT_EQ(ChangeSignButtonStyle::forSign(AmountState::Sign::positive),
              (ChangeSignButtonStyle{"plus", "plus-inner", palette::amountGreen}));
}

Category category(const std::string& id, const std::string& name) {
    return {Identifier<Category>(id), {name}};
}
Subcategory subcategory(const std::string& name) {
    return {Identifier<Subcategory>("s-" + name), {name}};
}

TEST(RecordAttributesState, TheSubcategoryStaysOnlyWithTheSameCategory) {
    const auto food = category("c1", "Food");
    const struct Case {
        const char* what;
        Category chosen;
        bool keeps;
    } cases[] = {
        {"the same category", food, true},
        {"another category", category("c2", "Fuel"), false},
        {"the same category renamed", category("c1", "Meals"), false},
        {"another category of the same name", category("c3", "Food"), false},
    };
    for (const auto& c : cases) {
        RecordAttributesState attributes{food, subcategory("Bakery"), std::nullopt, std::nullopt};
        attributes.setCategory(c.chosen);
        EXPECT_EQ(attributes.category, c.chosen) << c.what;
        EXPECT_EQ(attributes.subcategory.has_value(), c.keeps) << c.what;
    }

    RecordAttributesState empty;
    empty.subcategory = subcategory("Stray");
    empty.setCategory(food);
    EXPECT_FALSE(empty.subcategory) << "no category before: nothing to keep";
}

TEST(RecordState, AnEditStartsFromTheEntryAndANewOneIsAnEmptyExpense) {
    const auto fresh = RecordState::newRecord();
    EXPECT_EQ(fresh.amountState.sign, AmountState::Sign::negative);
    EXPECT_TRUE(fresh.amountState.stack().empty());
    EXPECT_FALSE(fresh.isKeyboardOnScreen);
    EXPECT_FALSE(fresh.attributesState.category || fresh.attributesState.date);
    EXPECT_FALSE(fresh.recordData());

    Record record;
    record.data = {12.5, category("c1", "Salary"), subcategory("Bonus"), "March", 1000};
    const auto edited = RecordState::editing(record);
    EXPECT_EQ(edited.amountState.sign, AmountState::Sign::positive);
    EXPECT_DOUBLE_EQ(edited.amountState.amount(), 12.5);
    ASSERT_TRUE(edited.recordData());
    EXPECT_EQ(*edited.recordData(), record.data);

    record.data.amount = -4.2;
    EXPECT_DOUBLE_EQ(RecordState::editing(record).amountState.amount(), -4.2);
}

TEST(RecordState, CompleteWithANonZeroAmountACategoryAndADate) {
    auto state = RecordState::newRecord();
    state.amountState.input(Symbol::digit(AmountState::Digit::five));
    state.attributesState.category = category("c1", "Food");
    EXPECT_FALSE(state.isComplete()) << "no date";
    state.attributesState.date = 0;
    EXPECT_TRUE(state.isComplete());
    EXPECT_DOUBLE_EQ(state.recordData()->amount, -5) << "a new entry is an expense";
    state.amountState.removeLastSymbol();
    EXPECT_FALSE(state.isComplete()) << "amount 0";
}

TEST(QuickInputState, OffersEachStepOnceInOrder) {
    const auto food = category("c1", "Food");
    std::optional<int> count = 2;
    int asked = 0;
    auto counts = [&](const Category&) {
        ++asked;
        return count;
    };
    auto typed = [](RecordState state) {
        state.amountState.input(Symbol::digit(AmountState::Digit::two));
        return state;
    };

    QuickInputState quick;
    auto state = RecordState::newRecord();
    EXPECT_EQ(quick.next(state, counts), Step::showKeypad);
    EXPECT_EQ(quick.next(state, counts), Step::none) << "amount 0 after the keypad: stop";

    state = typed(state);
    EXPECT_EQ(quick.next(state, counts), Step::pickCategory);
    EXPECT_EQ(quick.next(state, counts), Step::none) << "backing out of the list does not reopen it";

    state.attributesState.category = food;
    EXPECT_EQ(quick.next(state, counts), Step::pickSubcategory);
    EXPECT_EQ(quick.next(state, counts), Step::none);
    EXPECT_EQ(quick, (QuickInputState{true, true, true}));

    // A category picked before anything was typed waits for the amount.
    QuickInputState early{true, false, false};
    auto chosenFirst = RecordState::newRecord();
    chosenFirst.attributesState.category = food;
    EXPECT_EQ(early.next(chosenFirst, counts), Step::none);
    EXPECT_EQ(early.next(typed(chosenFirst), counts), Step::pickSubcategory);

    // No subcategories, a category the store no longer knows, or a subcategory already set: nothing.
    for (std::optional<int> c : {std::optional<int>(0), std::optional<int>()}) {
        count = c;
        QuickInputState q{true, true, false};
        EXPECT_EQ(q.next(typed(chosenFirst), counts), Step::none);
    }
    count = 2;
    asked = 0;
    auto withSubcategory = typed(chosenFirst);
    withSubcategory.attributesState.subcategory = subcategory("Bakery");
    QuickInputState q{true, true, false};
    EXPECT_EQ(q.next(withSubcategory, counts), Step::none);
    EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace purso

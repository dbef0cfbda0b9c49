#include <gtest/gtest.h>

#include <cmath>

#include "entry/AmountState.h"

namespace purso {
namespace {

using Sign = AmountState::Sign;
using Symbol = AmountState::InputSymbol;

// Keys as typed: digits, ',' for the comma, + - / * for the operations, '<' for backspace.
void type(AmountState& state, std::string_view keys) {
    for (const char key : keys) {
        if (key >= '0' && key <= '9')
            state.input(Symbol::digit(*AmountState::digitFromRawValue(key - '0')));
        else if (key == ',')
            state.input(Symbol::comma());
        else if (key == '<')
            state.removeLastSymbol();
        else {
            const std::string_view raw = key == '/'   ? "\u00F7"
                                         : key == '*' ? "\u00D7"
                                                      : std::string_view(&key, 1);
            state.input(Symbol::operation(*AmountState::operationFromRawValue(raw)));
        }
    }
}

// The stack written back in the same key letters.
std::string keys(const AmountState& state) {
    std::string out;
    for (const auto& symbol : state.stack()) {
        if (const auto* digit = symbol.asDigit())
            out += static_cast<char>('0' + AmountState::rawValue(*digit));
        else if (symbol.isComma())
            out += ',';
        else {
            const auto raw = AmountState::rawValue(*symbol.asOperation());
            out += raw == "\u00F7" ? "/" : raw == "\u00D7" ? "*" : std::string(raw);
        }
    }
    return out;
}

TEST(AmountState, KeypadSequences) {
    struct Case {
        const char* typed;
        Sign sign;
        const char* stack;
        double amount;
        std::optional<std::string> expression;
    };
    const Case cases[] = {
        {"", Sign::positive, "", 0, std::nullopt},
        {"", Sign::negative, "", 0, std::nullopt},
        {"5-10", Sign::positive, "5-10", 5, "5 - 10"},
        {"5-10", Sign::negative, "5-10", -5, "5 - 10"},
        {"12/0+5", Sign::positive, "12/0+5", 5, "12 \u00F7 0 + 5"},
        {"10/3", Sign::positive, "10/3", 3.33, "10 \u00F7 3"},
        {"2/3", Sign::negative, "2/3", -0.67, "2 \u00F7 3"},
        {"1+2*3", Sign::positive, "1+2*3", 9, "1 + 2 \u00D7 3"},
        {"12+", Sign::positive, "12+", 12, "12 +"},
        {"12*", Sign::positive, "12*", 12, "12 \u00D7"},
        {"12,5+3", Sign::positive, "12,5+3", 15.5, "12.5 + 3"},
        {"12,", Sign::positive, "12,", 12, std::nullopt},
        {",5", Sign::positive, "5", 5, std::nullopt},
        {"+5", Sign::positive, "5", 5, std::nullopt},
        {"0,5", Sign::positive, "0,5", 0.5, std::nullopt},
        {"5+,3", Sign::positive, "5+3", 8, "5 + 3"},
        {"5,+", Sign::positive, "5+", 5, "5 +"},
        {"5+*", Sign::positive, "5*", 5, "5 \u00D7"},
        {"1,2,39", Sign::positive, "1,23", 1.23, std::nullopt},
        {"007", Sign::positive, "007", 7, std::nullopt},
        {"007+", Sign::positive, "007+", 7, "007 +"},
        {"<", Sign::positive, "", 0, std::nullopt},
        {"5+<", Sign::positive, "5", 5, std::nullopt},
        {"5,<<", Sign::positive, "", 0, std::nullopt},
        {"0,1+0,2", Sign::positive, "0,1+0,2", 0.3, "0.1 + 0.2"},
        // A digit that would take the calculation to 2^63 cents or beyond is refused.
        {"99999999999999999999", Sign::positive, "9999999999999999", 1e16, std::nullopt},
        {"9999999999*9999999999", Sign::positive, "9999999999*999999", 9999999999.0 * 999999,
         "9999999999 \u00D7 999999"},
    };
    for (const auto& c : cases) {
        AmountState state(c.sign);
        type(state, c.typed);
        EXPECT_EQ(keys(state), c.stack) << c.typed;
        EXPECT_EQ(state.amount(), c.amount) << c.typed;
        EXPECT_EQ(state.expressionText(), c.expression) << c.typed;
    }
    // An empty stack is positive zero whatever the sign.
    EXPECT_FALSE(std::signbit(AmountState(Sign::negative).amount()));
}

TEST(AmountState, CreationFromAnAmount) {
    struct Case {
        double amount;
        Sign sign;
        const char* stack;
        double readBack;
    };
    const Case cases[] = {
        {12.345, Sign::positive, "12,34", 12.34},  // cut, not rounded
        {-7, Sign::negative, "7", -7},
        {0, Sign::negative, "", 0},
        {-0.0, Sign::negative, "", 0},
        {0.1, Sign::positive, "0,1", 0.1},
        {-1234.5, Sign::negative, "1234,5", -1234.5},
        {1e16, Sign::positive, "10000000000000000", 1e16},
        {1e-300, Sign::positive, "0,00", 0},
        {-9.2e16, Sign::negative, "92000000000000000", -9.2e16},
    };
    for (const auto& c : cases) {
        const auto state = AmountState::fromAmount(c.amount);
        ASSERT_TRUE(state) << c.amount;
        EXPECT_EQ(state->sign, c.sign) << c.amount;
        EXPECT_EQ(keys(*state), c.stack) << c.amount;
        EXPECT_EQ(state->amount(), c.readBack) << c.amount;
    }

    using Error = AmountState::Error;
    const std::pair<double, Error> refused[] = {
        {NAN, Error::notFinite},
        {INFINITY, Error::notFinite},
        {-INFINITY, Error::notFinite},
        {9.3e16, Error::tooLarge},  // 2^63 cents and more cannot be summed or exchanged
        {9223372036854775808.0, Error::tooLarge},
        {-9223372036854775808.0, Error::tooLarge},
        {1e300, Error::tooLarge},
    };
    for (const auto& [amount, error] : refused)
        EXPECT_EQ(AmountState::fromAmount(amount).error(), error) << amount;
}

TEST(AmountState, RawValues) {
    EXPECT_EQ(AmountState::digitFromRawValue(9), AmountState::Digit::nine);
    EXPECT_EQ(AmountState::digitFromRawValue(10), std::nullopt);
    EXPECT_EQ(AmountState::digitFromRawValue(-1), std::nullopt);
    EXPECT_EQ(AmountState::operationFromRawValue("-"), AmountState::Operation::minus);
    EXPECT_EQ(AmountState::operationFromRawValue("\u00D7"), AmountState::Operation::multiplier);
    for (const char* other : {"/", "*", "x", "\u2212", "", "++"})
        EXPECT_EQ(AmountState::operationFromRawValue(other), std::nullopt) << other;
}

}  // namespace
}  // namespace purso

// Amount key sequences: any keys on the amount keypad, backspaces and sign changes included.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzCheck.h"
#include "entry/AmountState.h"

using namespace purso;
using fuzzing::require;

namespace {

constexpr double kCentsLimit = 9223372036854775808.0;  // 2^63

// What the state promises after every key.
void check(const AmountState& state) {
    const auto& stack = state.stack();
    if (!stack.empty()) require(stack.front().asDigit() != nullptr, "the keys begin with a digit");
    int fractionDigits = -1;  // no comma in the current number
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (i > 0 && !stack[i - 1].asDigit())
            require(stack[i].asDigit() != nullptr, "an operation or a comma is followed by a digit");
        if (stack[i].asOperation()) {
            fractionDigits = -1;
        } else if (stack[i].isComma()) {
            require(fractionDigits < 0, "one comma per number");
            fractionDigits = 0;
        } else if (fractionDigits >= 0) {
            require(++fractionDigits <= AmountState::maxFractionDigitsCount, "at most two fraction digits");
        }
    }

    const double amount = state.amount();
    require(std::isfinite(amount), "the amount is finite");
    require(std::fabs(std::round(amount * 100)) < kCentsLimit, "the amount is below 2^63 cents");
    char cents[400];
    std::snprintf(cents, sizeof cents, "%.2f", amount);
    require(std::strtod(cents, nullptr) == amount, "the amount has at most two fraction digits");
    if (amount != 0)
        require(std::signbit(amount) == (state.sign == AmountState::Sign::negative), "the amount carries the sign");
    (void)state.expressionText();

    // A saved amount can be edited again, and editing starts from the same amount.
    const auto edited = AmountState::fromAmount(amount);
    require(edited.has_value(), "every amount can be edited again");
    require(edited->amount() == (amount == 0 ? 0.0 : amount), "editing an amount keeps it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AmountState state(AmountState::Sign::negative);
    check(state);
    // One byte a key: 0-9 digits, then comma, the four operations, backspace and the sign key.
    for (std::size_t i = 0; i < size; ++i) {
        const int key = data[i] % 17;
        if (key <= 9)
            state.input(AmountState::InputSymbol::digit(*AmountState::digitFromRawValue(key)));
        else if (key == 10)
            state.input(AmountState::InputSymbol::comma());
        else if (key <= 14)
            state.input(AmountState::InputSymbol::operation(static_cast<AmountState::Operation>(key - 11)));
        else if (key == 15)
            state.removeLastSymbol();
        else
            state.sign = state.sign == AmountState::Sign::negative ? AmountState::Sign::positive
                                                                   : AmountState::Sign::negative;
        check(state);
    }
    return 0;
}

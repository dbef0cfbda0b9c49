#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace purso {

// What was typed on the amount keypad, kept as the list of keys, and the amount and the
// expression text derived from it on demand.
//
// The stack never begins with an operation or a comma, an operation never follows an operation
// or a comma, a comma never follows an operation, and a number holds at most one comma and two
// digits after it. Input that would break these rules is ignored silently.
//
// Operations apply strictly from left to right (1 + 2 × 3 is 9); dividing by 0 makes the running
// result 0. The amount is rounded to two fraction digits and carries `sign`, not the sign of the
// calculation. Amounts stay finite and below 2^63 cents in magnitude, the range in which a saved
// amount can be summed, exported, restored and edited again: a digit that would take the calculation outside is ignored. Every prefix of
// a typed stack is therefore inside too, so deleting keys never leaves the range.
class AmountState {
public:
    enum class Sign { positive, negative };

    enum class Digit : int { zero, one, two, three, four, five, six, seven, eight, nine };
    static std::optional<Digit> digitFromRawValue(int raw);
    static int rawValue(Digit digit) { return static_cast<int>(digit); }

    enum class Operation { plus, minus, divider, multiplier };
    // "+", "-" (hyphen-minus), "÷" and "×".
    static std::optional<Operation> operationFromRawValue(std::string_view raw);
    static std::string_view rawValue(Operation operation);

    class InputSymbol {
    public:
        static InputSymbol digit(Digit d) { return InputSymbol(d); }
        static InputSymbol operation(Operation o) { return InputSymbol(o); }
        static InputSymbol comma() { return InputSymbol(Comma{}); }

        const Digit* asDigit() const { return std::get_if<Digit>(&value_); }
        const Operation* asOperation() const { return std::get_if<Operation>(&value_); }
        bool isComma() const { return std::holds_alternative<Comma>(value_); }

        friend bool operator==(const InputSymbol&, const InputSymbol&) = default;

    private:
        struct Comma {
            friend bool operator==(Comma, Comma) { return true; }
        };
        using Value = std::variant<Digit, Operation, Comma>;
        explicit InputSymbol(Value v) : value_(v) {}
        Value value_;
    };

    enum class Error {
        notFinite,  // an infinity or not a number
        tooLarge    // a magnitude of 2^63 cents or more
    };

    static constexpr int maxFractionDigitsCount = 2;
    static constexpr std::string_view decimalSeparator = ".";

    // An empty state; a new entry starts with `negative`.
    explicit AmountState(Sign sign) : sign(sign) {}

    // The state of an existing entry's amount: positive above 0, otherwise negative; the digits of
    // the amount cut (not rounded) to two fraction digits.
    static std::expected<AmountState, Error> fromAmount(double amount);

    void input(InputSymbol symbol);
    // The backspace key: removes the last symbol, whatever it is.
    void removeLastSymbol();

    const std::vector<InputSymbol>& stack() const { return stack_; }

    // 0 for an empty stack, whatever the sign.
    double amount() const;
    // The calculation as typed ("12.5 + 3", "12 ×"); only while it holds an operation.
    std::optional<std::string> expressionText() const;

    // Read and flipped by the owner for the change-sign key.
    Sign sign;

private:
    struct Number {
        std::vector<Digit> integerDigits;
        // Absent: no comma typed in this number; empty: a comma and no digit after it yet.
        std::optional<std::vector<Digit>> fractionDigits;
    };
    using ExpressionElement = std::variant<Number, Operation>;

    std::vector<ExpressionElement> expressionElements() const;
    // The calculation before rounding and sign; may be outside the amount range.
    double evaluate() const;

    std::vector<InputSymbol> stack_;
};

}  // namespace purso

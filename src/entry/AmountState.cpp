#include "entry/AmountState.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "model/JournalValues.h"
#include "model/Rounding.h"

namespace purso {

namespace {

template <typename Digits>
void appendDigits(std::string& text, const Digits& digits) {
    for (const auto digit : digits) text.push_back(static_cast<char>('0' + AmountState::rawValue(digit)));
}

// Read in the C locale; a text that is not wholly a number (".") counts as 0.
double numberValue(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace

std::optional<AmountState::Digit> AmountState::digitFromRawValue(int raw) {
    if (raw < 0 || raw > 9) return std::nullopt;
    return static_cast<Digit>(raw);
}

std::string_view AmountState::rawValue(Operation operation) {
    switch (operation) {
        case Operation::plus: return "+";
        case Operation::minus: return "-";
        case Operation::divider: return "\u00F7";
        case Operation::multiplier: return "\u00D7";
    }
    return "+";
}

std::optional<AmountState::Operation> AmountState::operationFromRawValue(std::string_view raw) {
    for (const auto operation :
         {Operation::plus, Operation::minus, Operation::divider, Operation::multiplier})
        if (rawValue(operation) == raw) return operation;
    return std::nullopt;
}

std::expected<AmountState, AmountState::Error> AmountState::fromAmount(double amount) {
    if (!std::isfinite(amount)) return std::unexpected(Error::notFinite);
    if (!isStorableAmount(amount)) return std::unexpected(Error::tooLarge);

    AmountState state(amount > 0 ? Sign::positive : Sign::negative);
    if (amount == 0) return state;

    // Shortest fixed-notation text that reads back as the same double: whole amounts give their
    // plain digits, 12.5 gives "12.5", and never an exponent. The smallest double needs ~330 chars.
    char text[400];
    const auto printed = std::to_chars(text, text + sizeof text, std::fabs(amount), std::chars_format::fixed);
    if (printed.ec != std::errc()) return state;
    for (const char* c = text; c != printed.ptr; ++c) {
        if (*c >= '0' && *c <= '9')
            state.input(InputSymbol::digit(static_cast<Digit>(*c - '0')));
        else if (*c == '.')
            state.input(InputSymbol::comma());
    }
    return state;
}

std::vector<AmountState::ExpressionElement> AmountState::expressionElements() const {
    std::vector<ExpressionElement> elements;
    Number current;
    for (const auto& symbol : stack_) {
        if (const Digit* digit = symbol.asDigit()) {
            if (current.fractionDigits)
                current.fractionDigits->push_back(*digit);
            else
                current.integerDigits.push_back(*digit);
        } else if (symbol.isComma()) {
            current.fractionDigits.emplace();
        } else if (const Operation* operation = symbol.asOperation()) {
            elements.emplace_back(std::move(current));
            elements.emplace_back(*operation);
            current = Number{};
        }
    }
    if (!current.integerDigits.empty()) elements.emplace_back(std::move(current));
    return elements;
}

namespace {

template <typename Number>
std::string numberText(const Number& number) {
    std::string text;
    appendDigits(text, number.integerDigits);
    if (number.fractionDigits) {
        text += AmountState::decimalSeparator;
        appendDigits(text, *number.fractionDigits);
    }
    return text;
}

}  // namespace

void AmountState::input(InputSymbol symbol) {
    const auto elements = expressionElements();
    const Number* lastNumber = elements.empty() ? nullptr : std::get_if<Number>(&elements.back());

    if (symbol.asDigit()) {
        if (lastNumber && lastNumber->fractionDigits &&
            lastNumber->fractionDigits->size() >= static_cast<std::size_t>(maxFractionDigitsCount))
            return;
        stack_.push_back(symbol);
        if (!isStorableAmount(evaluate())) stack_.pop_back();
    } else if (symbol.asOperation()) {
        if (stack_.empty()) return;
        if (!stack_.back().asDigit()) stack_.pop_back();  // replaces an operation or a dangling comma
        stack_.push_back(symbol);
    } else {
        if (!lastNumber || lastNumber->fractionDigits) return;
        stack_.push_back(symbol);
    }
}

void AmountState::removeLastSymbol() {
    if (!stack_.empty()) stack_.pop_back();
}

double AmountState::evaluate() const {
    double result = 0;
    Operation pending = Operation::plus;
    for (const auto& element : expressionElements()) {
        if (const Operation* operation = std::get_if<Operation>(&element)) {
            pending = *operation;
            continue;
        }
        const double value = numberValue(numberText(std::get<Number>(element)));
        switch (pending) {
            case Operation::plus: result += value; break;
            case Operation::minus: result -= value; break;
            case Operation::multiplier: result *= value; break;
            case Operation::divider: result = value == 0 ? 0 : result / value; break;
        }
    }
    return result;
}

double AmountState::amount() const {
    if (stack_.empty()) return 0;
    const double result = evaluate();
    // Out of range only if the stack was not typed under the input rules; never reaches a store.
    const double magnitude = isStorableAmount(result) ? roundToFractionDigits(std::fabs(result), 2) : 0;
    return sign == Sign::negative ? -magnitude : magnitude;
}

std::optional<std::string> AmountState::expressionText() const {
    const auto elements = expressionElements();
    if (elements.size() < 2) return std::nullopt;
    std::string text;
    for (const auto& element : elements) {
        if (!text.empty()) text += ' ';
        if (const Operation* operation = std::get_if<Operation>(&element))
            text += rawValue(*operation);
        else
            text += numberText(std::get<Number>(element));
    }
    return text;
}

}  // namespace purso

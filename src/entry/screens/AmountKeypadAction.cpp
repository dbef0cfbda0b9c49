#include "entry/screens/AmountKeypadAction.h"

namespace purso {

namespace {

using Symbol = AmountState::InputSymbol;
using Kind = AmountKeyboardLayout::KeyKind;

std::optional<AmountKeypadAction> operationAction(std::string_view raw) {
    if (auto operation = AmountState::operationFromRawValue(raw))
        return AmountKeypadAction::input(Symbol::operation(*operation));
    return std::nullopt;
}

std::optional<AmountKeypadAction> characterAction(std::string_view text) {
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9')
        return AmountKeypadAction::input(Symbol::digit(*AmountState::digitFromRawValue(text[0] - '0')));
    // Both separators, whatever the locale: the amount has only one.
    if (text == "." || text == ",") return AmountKeypadAction::input(Symbol::comma());
    if (text == "*") return operationAction(AmountState::rawValue(AmountState::Operation::multiplier));
    if (text == "/") return operationAction(AmountState::rawValue(AmountState::Operation::divider));
    return operationAction(text);
}

}  // namespace

std::optional<AmountKeypadAction> keypadAction(const AmountKeyboardLayout::Key& key) {
    switch (key.kind) {
        case Kind::digit:
            if (auto digit = AmountState::digitFromRawValue(key.digit))
                return AmountKeypadAction::input(Symbol::digit(*digit));
            return std::nullopt;
        case Kind::comma: return AmountKeypadAction::input(Symbol::comma());
        case Kind::operation: return operationAction(key.title);
        case Kind::sign: return AmountKeypadAction::changeSign();
        case Kind::backspace: return AmountKeypadAction::backspace();
        case Kind::hide: return AmountKeypadAction::hide();
    }
    return std::nullopt;
}

std::optional<AmountKeypadAction> keypadAction(const KeyEvent& event) {
    if (event.control || event.alt || event.meta) return std::nullopt;
    switch (event.key) {
        case KeyEvent::Key::character: return characterAction(event.text);
        case KeyEvent::Key::backspace:
        case KeyEvent::Key::delete_: return AmountKeypadAction::backspace();
        case KeyEvent::Key::enter:
        case KeyEvent::Key::escape: return AmountKeypadAction::hide();
        case KeyEvent::Key::f9: return AmountKeypadAction::changeSign();
        case KeyEvent::Key::other: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace purso

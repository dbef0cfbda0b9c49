#pragma once

#include <string>

namespace purso {

// A key press as the front end reports it, in no toolkit's types. Character keys carry the text
// they type (so the keyboard layout and Shift are already applied); the few named keys that
// type nothing useful carry their name.
struct KeyEvent {
    enum class Key { character, backspace, delete_, enter, escape, f9, other };

    Key key = Key::character;
    std::string text;  // UTF-8; what a character key types
    bool control = false;
    bool alt = false;
    bool meta = false;

    static KeyEvent character(std::string text) { return {Key::character, std::move(text)}; }
    static KeyEvent named(Key key) { return {key, {}}; }

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace purso

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "entry/screens/AmountKeypadAction.h"
#include "entry/screens/RecordViewController.h"
#include "layout/AmountKeyboardLayout.h"

namespace purso::testing {

// Presses keys of the entry screen's keypad by their titles ("1", ",", "×"), or "sign", "hide"
// and "backspace", as taps.
inline void pressKeypadKeys(RecordViewController& entry, std::initializer_list<std::string_view> keys) {
    for (const auto name : keys) {
        const auto all = AmountKeyboardLayout::keys();
        const auto found = std::find_if(all.begin(), all.end(), [&](const auto& key) {
            using Kind = AmountKeyboardLayout::KeyKind;
            return key.title == name || (name == "sign" && key.kind == Kind::sign) ||
                   (name == "backspace" && key.kind == Kind::backspace) ||
                   (name == "hide" && key.kind == Kind::hide);
        });
        ASSERT_NE(found, all.end()) << name;
        entry.perform(*keypadAction(*found));
    }
}

}  // namespace purso::testing

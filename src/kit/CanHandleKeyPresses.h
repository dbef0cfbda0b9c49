#pragma once

#include "kit/KeyEvent.h"

namespace purso {

// A screen that takes physical key presses itself (the entry screen's keypad).
class CanHandleKeyPresses {
public:
    virtual ~CanHandleKeyPresses() = default;
    // False when the key means nothing here, so the front end may use it.
    virtual bool pressKey(const KeyEvent& event) = 0;
};

}  // namespace purso

#pragma once

#include "kit/KeyEvent.h"

namespace purso {

class ViewController;

// The screen the user is looking at under `root`: the topmost presented screen, and inside
// tab bars and stacks their selected tab and top screen. Every other screen under a
// presentation is covered (ViewController::isCoveredByPresentation) and gets no input: while
// the progress overlay, an alert or another presented screen is in front, key presses and the
// shake reach that screen or nothing.
ViewController* frontmostScreen(ViewController& root);

// The shake goes to the frontmost screen when it is on screen and answers the shake (an alert
// or the overlay on top takes it instead). True when a screen took it.
bool deliverShake(ViewController& root);

// A key press goes to the frontmost screen when it is on screen and takes key presses. True
// when it used the key.
bool deliverKeyPress(ViewController& root, const KeyEvent& event);

}  // namespace purso

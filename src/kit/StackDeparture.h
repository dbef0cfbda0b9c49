#pragma once

#include <functional>

namespace purso {

class MainQueue;
class ViewController;

// For a screen that has just disappeared: runs `left` once the stack has finished changing, if
// the screen still exists and is then on no stack (popped, or the back button). A stack
// detaches its screens only after their disappearance, hence the check on the main queue.
void checkStackDeparture(ViewController& screen, MainQueue& mainQueue, std::function<void()> left);

}  // namespace purso

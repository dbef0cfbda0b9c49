#pragma once

#include <functional>

namespace purso {

// The main thread's queue: screens, flows, the main controller and every store change run
// there. Background work posts its results here. In the application Qt's event loop drains it;
// in tests a manual queue does, and delayed work runs when the test advances time.
class MainQueue {
public:
    virtual ~MainQueue() = default;
    virtual void async(std::function<void()> work) = 0;
    // Runs `work` after `seconds` (the PIN screen's pause, polling), never sooner.
    virtual void asyncAfter(double seconds, std::function<void()> work) = 0;
};

}  // namespace purso

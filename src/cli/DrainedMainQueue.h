#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "platform/MainQueue.h"

namespace purso::cli {

// The main thread's queue of the command line: nothing runs it in the background, so a command
// drains it itself until the answer it waits for has come.
class DrainedMainQueue final : public MainQueue {
public:
    void async(std::function<void()> work) override;
    void asyncAfter(double seconds, std::function<void()> work) override;

    // Runs queued (and due delayed) work on the calling thread until `done` holds. `done` is
    // checked after every piece of work and whenever the queue is woken; background work that
    // finishes without posting (the automatic backup) is seen within a short wait.
    void runUntil(const std::function<bool()>& done);

private:
    using Clock = std::chrono::steady_clock;

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> work_;
    std::multimap<Clock::time_point, std::function<void()>> delayed_;
};

}  // namespace purso::cli

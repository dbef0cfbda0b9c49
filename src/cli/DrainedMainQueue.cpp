#include "cli/DrainedMainQueue.h"

namespace purso::cli {

void DrainedMainQueue::async(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    posted_.notify_all();
}

void DrainedMainQueue::asyncAfter(double seconds, std::function<void()> work) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    {
        std::lock_guard lock(mutex_);
        delayed_.emplace(due, std::move(work));
    }
    posted_.notify_all();
}

void DrainedMainQueue::runUntil(const std::function<bool()>& done) {
    // Some background work ends without posting anything; waking now and then lets `done` see it.
    constexpr auto kLongestWait = std::chrono::milliseconds(20);
    while (!done()) {
        std::function<void()> next;
        {
            std::unique_lock lock(mutex_);
            const auto ready = [this] {
                return !work_.empty() || (!delayed_.empty() && delayed_.begin()->first <= Clock::now());
            };
            if (!ready()) {
                auto until = Clock::now() + kLongestWait;
                if (!delayed_.empty() && delayed_.begin()->first < until) until = delayed_.begin()->first;
                posted_.wait_until(lock, until, ready);
            }
            if (!work_.empty()) {
                next = std::move(work_.front());
                work_.pop_front();
            } else if (!delayed_.empty() && delayed_.begin()->first <= Clock::now()) {
                next = std::move(delayed_.begin()->second);
                delayed_.erase(delayed_.begin());
            }
        }
        if (next) next();
    }
}

}  // namespace purso::cli

#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/MainQueue.h"

namespace purso::testing {

// A main queue the test drains by hand. Work may be posted from any thread (background work
// posts its results); it runs only on the thread that drains. Delayed work waits for advance().
class ManualMainQueue final : public MainQueue {
public:
    void async(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(work));
    }

    void asyncAfter(double seconds, std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        delayed_.push_back({now_ + seconds, sequence_++, std::move(work)});
    }

    // Runs everything ready now, including what that work posts; returns how many ran.
    int drain() {
        int ran = 0;
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(mutex_);
                if (ready_.empty()) return ran;
                work = std::move(ready_.front());
                ready_.pop_front();
            }
            work();
            ++ran;
        }
    }

    // Moves the clock on, running delayed work that falls due in order, and what it posts.
    void advance(double seconds) {
        double target = 0;
        {
            std::lock_guard lock(mutex_);
            target = now_ + seconds;
        }
        for (;;) {
            drain();
            Delayed next;
            {
                std::lock_guard lock(mutex_);
                auto due = std::min_element(delayed_.begin(), delayed_.end());
                if (due == delayed_.end() || due->at > target) {
                    now_ = target;
                    break;
                }
                next = std::move(*due);
                delayed_.erase(due);
                now_ = next.at;
            }
            next.work();
        }
        drain();
    }

    std::size_t pendingCount() {
        std::lock_guard lock(mutex_);
        return ready_.size() + delayed_.size();
    }

private:
    struct Delayed {
        double at = 0;
        unsigned long sequence = 0;
        std::function<void()> work;
        bool operator<(const Delayed& other) const {
            return at < other.at || (at == other.at && sequence < other.sequence);
        }
    };

    std::mutex mutex_;
    std::deque<std::function<void()>> ready_;
    std::vector<Delayed> delayed_;
    double now_ = 0;
    unsigned long sequence_ = 0;
};

}  // namespace purso::testing

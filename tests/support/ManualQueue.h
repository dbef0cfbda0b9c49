#pragma once

#include <deque>
#include <functional>

#include "platform/BackgroundQueue.h"

namespace purso::testing {

// A queue that runs nothing until the test drains it, on the test's own thread.
class ManualQueue final : public BackgroundQueue {
public:
    void async(std::function<void()> work) override { pending_.push_back(std::move(work)); }

    // Runs queued work, including work queued while draining; returns how many ran.
    int drain() {
        int ran = 0;
        while (!pending_.empty()) {
            auto work = std::move(pending_.front());
            pending_.pop_front();
            work();
            ++ran;
        }
        return ran;
    }

    std::size_t pendingCount() const { return pending_.size(); }

private:
    std::deque<std::function<void()>> pending_;
};

}  // namespace purso::testing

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

#include <atomic>
#include <memory>

namespace purso {

// A main queue for the services of one owner: work posted through it runs only while it is
// open. Its owner closes it when the services go, so work they posted earlier and that is still
// waiting in the queue finds them gone and does nothing, instead of reaching freed objects.
class ClosableMainQueue final : public MainQueue {
public:
    explicit ClosableMainQueue(std::shared_ptr<MainQueue> target) : target_(std::move(target)) {}

    void async(std::function<void()> work) override {
        target_->async([open = open_, work = std::move(work)] {
            if (open->load()) work();
        });
    }
    void asyncAfter(double seconds, std::function<void()> work) override {
        target_->asyncAfter(seconds, [open = open_, work = std::move(work)] {
            if (open->load()) work();
        });
    }
    // From the thread that drains the queue.
    void close() { open_->store(false); }

private:
    std::shared_ptr<MainQueue> target_;
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace purso

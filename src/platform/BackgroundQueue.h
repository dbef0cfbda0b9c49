#pragma once

#include <functional>
#include <memory>

namespace purso {

// Where slow work runs off the main thread (record queries, export, import, backups).
class BackgroundQueue {
public:
    virtual ~BackgroundQueue() = default;
    virtual void async(std::function<void()> work) = 0;
    // Waits until the work already queued has run (an import still writing, a fetch still
    // reading), so the services it uses can go after it. Nothing may be queued afterwards.
    virtual void waitForQueuedWork() {}
};

// A small pool of threads. Destroying it waits for the work already queued.
class ThreadPoolQueue final : public BackgroundQueue {
public:
    explicit ThreadPoolQueue(unsigned threads = 2);
    ~ThreadPoolQueue() override;
    void async(std::function<void()> work) override;
    void waitForQueuedWork() override;

private:
    struct Pool;
    std::unique_ptr<Pool> pool_;
};

}  // namespace purso

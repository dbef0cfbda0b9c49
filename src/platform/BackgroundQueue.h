#pragma once

#include <functional>
#include <memory>

namespace purso {

// Where slow work runs off the main thread (record queries, export, import, backups).
class BackgroundQueue {
public:
    virtual ~BackgroundQueue() = default;
    virtual void async(std::function<void()> work) = 0;
};

// A small pool of threads. Destroying it waits for the work already queued.
class ThreadPoolQueue final : public BackgroundQueue {
public:
    explicit ThreadPoolQueue(unsigned threads = 2);
    ~ThreadPoolQueue() override;
    void async(std::function<void()> work) override;

private:
    struct Pool;
    std::unique_ptr<Pool> pool_;
};

}  // namespace purso

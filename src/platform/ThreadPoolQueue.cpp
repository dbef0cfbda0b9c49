#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include "platform/BackgroundQueue.h"

namespace purso {

struct ThreadPoolQueue::Pool {
    explicit Pool(unsigned threads) : pool(threads) {}
    asio::thread_pool pool;
};

ThreadPoolQueue::ThreadPoolQueue(unsigned threads) : pool_(std::make_unique<Pool>(threads ? threads : 1)) {}

ThreadPoolQueue::~ThreadPoolQueue() { pool_->pool.join(); }

void ThreadPoolQueue::async(std::function<void()> work) { asio::post(pool_->pool, std::move(work)); }

void ThreadPoolQueue::waitForQueuedWork() { pool_->pool.join(); }

}  // namespace purso

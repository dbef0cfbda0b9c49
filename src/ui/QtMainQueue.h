#pragma once

#include <functional>

#include "platform/MainQueue.h"

class QObject;

namespace purso::ui {

// The main queue on Qt's event loop. Make it on the GUI thread; post to it from any thread.
// Work still queued when it goes is dropped, never run.
class QtMainQueue final : public MainQueue {
public:
    QtMainQueue();
    QtMainQueue(const QtMainQueue&) = delete;
    QtMainQueue& operator=(const QtMainQueue&) = delete;
    ~QtMainQueue() override;

    void async(std::function<void()> work) override;
    void asyncAfter(double seconds, std::function<void()> work) override;

private:
    // Lives on the GUI thread; queued work is bound to it, so it dies with it.
    QObject* context_;
};

}  // namespace purso::ui

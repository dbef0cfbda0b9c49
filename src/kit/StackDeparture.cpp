#include "kit/StackDeparture.h"

#include <memory>

#include "kit/ViewController.h"
#include "platform/MainQueue.h"

namespace purso {

void checkStackDeparture(ViewController& screen, MainQueue& mainQueue, std::function<void()> left) {
    std::weak_ptr<ViewController> weak = screen.weak_from_this();
    mainQueue.async([weak, left = std::move(left)] {
        auto current = weak.lock();
        if (current && !current->parent() && !current->presentingViewController() && left) left();
    });
}

}  // namespace purso

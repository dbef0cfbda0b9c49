#include "app/JournalGate.h"

#include <utility>

#include "protection/LockerService.h"

namespace purso {

bool JournalGate::isOpen() const { return !locker_.isLocked(); }

void JournalGate::whenOpen(Step step) {
    if (!step) return;
    if (isOpen()) return step();
    waiting_.push_back(std::move(step));
}

JournalGate::Observation JournalGate::observeLock(Step observer) {
    auto kept = std::make_shared<Step>(std::move(observer));
    lockObservers_.push_back(kept);
    return kept;
}

JournalGate::Observation JournalGate::observeUnlock(Step observer) {
    auto kept = std::make_shared<Step>(std::move(observer));
    unlockObservers_.push_back(kept);
    return kept;
}

void JournalGate::tell(std::vector<std::weak_ptr<Step>>& observers) {
    std::erase_if(observers, [](const auto& observer) { return observer.expired(); });
    // An observer may add or drop observers: the ones of this moment are told.
    const auto now = observers;
    for (const auto& observer : now)
        if (auto step = observer.lock(); step && *step) (*step)();
}

void JournalGate::didLock() {
    if (!isOpen()) tell(lockObservers_);
}

void JournalGate::didUnlock() {
    if (!isOpen()) return;
    tell(unlockObservers_);
    // What waited runs in its order; a step that locks again leaves the rest waiting.
    auto steps = std::exchange(waiting_, {});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!isOpen()) {
            waiting_.insert(waiting_.begin(), std::make_move_iterator(steps.begin() + static_cast<std::ptrdiff_t>(i)),
                            std::make_move_iterator(steps.end()));
            return;
        }
        steps[i]();
    }
}

}  // namespace purso

#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace purso {

class LockerService;

// The one rule of the lock, in one place: nothing reads, changes, exports or replaces the
// journal while the application is locked. Every action of the main controller that reaches the
// journal passes this gate:
// - a question answered at once (a read, a delete, a batch change) is refused while locked
//   (`isOpen` false: the controller answers "locked" and touches nothing);
// - a task that answers later (an export, an import, a backup's restore, the save dialog's
//   destination) waits: `whenOpen` runs it now when open, else keeps it and runs it after the
//   PIN, in order; an answer that arrives while locked is kept the same way, never delivered.
// The screens' side of the rule: at each lock moment the gate tells its lock observers (the main
// flow holds the locked screens' questions back and covers the locked tabs; the front end closes
// its save dialog), and after the PIN its unlock observers (the questions come back, the files
// handed over meanwhile are offered).
class JournalGate {
public:
    using Step = std::function<void()>;

    explicit JournalGate(const LockerService& locker) : locker_(locker) {}
    JournalGate(const JournalGate&) = delete;
    JournalGate& operator=(const JournalGate&) = delete;

    bool isOpen() const;

    // Runs `step` now while open, else after the next unlock.
    void whenOpen(Step step);
    // Wraps a completion so that it is delivered only while open: an answer that arrives while
    // locked waits for the PIN (see whenOpen).
    template <class... Args>
    std::function<void(Args...)> deliveredWhenOpen(std::function<void(Args...)> completion) {
        return [this, alive = std::weak_ptr<int>(alive_), completion = std::move(completion)](Args... args) mutable {
            if (!completion) return;
            if (!alive.lock()) return;
            auto call = [completion, args...]() mutable { completion(std::move(args)...); };
            whenOpen(std::move(call));
        };
    }

    // Observers live as long as the token returned; dropping it ends the observation.
    using Observation = std::shared_ptr<void>;
    [[nodiscard]] Observation observeLock(Step observer);
    [[nodiscard]] Observation observeUnlock(Step observer);

    // From the main controller, after the locker changed.
    void didLock();
    void didUnlock();

private:
    static void tell(std::vector<std::weak_ptr<Step>>& observers);

    const LockerService& locker_;
    std::vector<Step> waiting_;
    std::vector<std::weak_ptr<Step>> lockObservers_;
    std::vector<std::weak_ptr<Step>> unlockObservers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace purso

#pragma once

namespace purso {

// The lock of the running application: while it is locked the journal and the report tabs show
// the unlock screen. The state lives in this process only; each start begins unlocked.
class LockerService {
public:
    virtual ~LockerService() = default;

    virtual bool isLocked() const = 0;

    // Locks the application when a PIN is set or what is kept of it cannot be read; without a
    // PIN it leaves the state as it is.
    virtual void lock() = 0;

    virtual void unlock() = 0;
};

}  // namespace purso

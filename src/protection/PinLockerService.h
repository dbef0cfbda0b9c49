#pragma once

#include <memory>

#include "protection/LockerService.h"
#include "protection/PinCodeStorage.h"

namespace purso {

// The lock of the running application, for the main thread. Without a stored PIN it never
// locks. It fails closed: a PIN that cannot be read now (no permission, an input/output error)
// locks as a PIN does; only a missing PIN, or a damaged one once it has been moved aside, leaves
// the application unlocked.
class PinLockerService final : public LockerService {
public:
    explicit PinLockerService(std::shared_ptr<const PinCodeStorage> pinCodeStorage,
                                         bool isLocked = false);

    bool isLocked() const override { return isLocked_; }
    void lock() override;
    void unlock() override { isLocked_ = false; }

private:
    std::shared_ptr<const PinCodeStorage> pinCodeStorage_;
    bool isLocked_;
};

}  // namespace purso

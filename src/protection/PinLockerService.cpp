/*
 * Raises the locked flag only when the stored PIN, read at that moment, locks; otherwise the flag
 * keeps its value.
 */
#include "protection/PinLockerService.h"

namespace purso {

PinLockerService::PinLockerService(std::shared_ptr<const PinCodeStorage> pinCodeStorage,
                                                         bool isLocked)
    : pinCodeStorage_(std::move(pinCodeStorage)), isLocked_(isLocked) {}

void PinLockerService::lock() {
    if (pinCodeStorage_->storedPinCode().locks()) isLocked_ = true;
}

}  // namespace purso

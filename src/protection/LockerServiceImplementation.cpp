#include "protection/LockerServiceImplementation.h"

namespace purso {

LockerServiceImplementation::LockerServiceImplementation(std::shared_ptr<const PinCodeStorage> pinCodeStorage,
                                                         bool isLocked)
    : pinCodeStorage_(std::move(pinCodeStorage)), isLocked_(isLocked) {}

void LockerServiceImplementation::lock() {
    if (pinCodeStorage_->storedPinCode().locks()) isLocked_ = true;
}

}  // namespace purso

#pragma once

#include <functional>
#include <optional>

#include "model/BiometryType.h"
#include "model/StoredPinCode.h"

// What a lockable navigation stack asks of its owner.
namespace purso::LockableFlow {

class DataSource {
public:
    virtual ~DataSource() = default;
    // What is kept of the PIN to enter while the application is locked; nothing while it is not
    // (or no PIN is set).
    virtual std::optional<StoredPinCode> pinCodeToUnlock() = 0;
    // The biometric check the unlock screen offers beside the PIN.
    virtual BiometryType availableBiometryType() = 0;
};

class ActionDelegate {
public:
    using BiometryCompletion = std::function<void(BiometryCheckResult)>;

    virtual ~ActionDelegate() = default;
    // Runs the biometric check; the completion is called once, on the main thread, unless the
    // check is ended through what this returns first.
    virtual BiometryCheck authenticateWithBiometry(BiometryCompletion completion) = 0;
    // The user entered the right PIN (or passed the biometric check).
    virtual void didUnlock() = 0;
};

}  // namespace purso::LockableFlow

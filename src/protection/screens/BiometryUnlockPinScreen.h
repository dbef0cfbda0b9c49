#pragma once

#include <functional>

#include "model/BiometryType.h"

// What the biometric unlock screen asks of its owner.
namespace purso::BiometryUnlockPinScreen {

class Delegate {
public:
    using Completion = std::function<void(BiometryCheckResult)>;

    virtual ~Delegate() = default;
    // Runs the biometric check; the completion is called once, on the main thread, unless the
    // check is ended through what this returns first.
    virtual BiometryCheck authenticateWithBiometry(Completion completion) = 0;
};

}  // namespace purso::BiometryUnlockPinScreen

#pragma once

#include <functional>
#include <string>

#include "model/BiometryType.h"

namespace purso {

// The biometric check behind the unlock screen's biometry key. `authenticate` answers once, on
// the main thread: success, or the reason it failed (cancelled, no match, no device). It hands
// back the check: ending that handle (the unlock screen that asked has left) stops the check at
// once, gives the device back and drops the completion, which is then never called.
class BiometricAuthService {
public:
    struct Result {
        bool succeeded = false;
        std::string error;  // empty on success
    };
    using Completion = std::function<void(Result)>;

    virtual ~BiometricAuthService() = default;
    virtual BiometryType availableBiometryType() = 0;
    virtual BiometryCheck authenticate(Completion completion) = 0;
    // Ends whatever check runs, which then fails (the PIN was typed instead): the device is free
    // again for other programs.
    virtual void cancel() {}
};

}  // namespace purso

#pragma once

#include <functional>
#include <string>

#include "model/BiometryType.h"

namespace purso {

// The biometric check behind the unlock screen's biometry key. `authenticate` answers once, on
// the main thread: success, or the reason it failed (cancelled, no match, no device).
class BiometricAuthService {
public:
    struct Result {
        bool succeeded = false;
        std::string error;  // empty on success
    };
    using Completion = std::function<void(Result)>;

    virtual ~BiometricAuthService() = default;
    virtual BiometryType availableBiometryType() = 0;
    virtual void authenticate(Completion completion) = 0;
    // Ends a running check, which then fails (the PIN was typed instead): the device is free
    // again for other programs.
    virtual void cancel() {}
};

}  // namespace purso

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/BiometryType.h"
#include "model/StoredPinCode.h"

// The password setting screen: its questions and actions, answered over the protection core
// (the PIN storage, the lock, the biometric check).
namespace purso::PasswordSettingScreen {

class DataSource {
public:
    virtual ~DataSource() = default;
    // What is kept of the PIN; nothing when no PIN is set.
    virtual std::optional<StoredPinCode> storedPinCode() = 0;
    // The biometric check the unlock screen offers beside the PIN.
    virtual BiometryType availableBiometryType() = 0;
};

class ActionDelegate {
public:
    using BiometryCompletion = std::function<void(BiometryCheckResult)>;

    virtual ~ActionDelegate() = default;
    // Sets the PIN (its digits, valid during the call only) or, with nothing, removes it.
    virtual void storePinCode(const std::optional<std::string>& pin) = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Whether typed digits are the PIN the kept verifier was made from.
    virtual bool pinCodeMatches(const StoredPinCode& stored, std::string_view pin) = 0;
    // Runs the biometric check; the completion is called once, on the main thread, unless the
    // check is ended through what this returns first.
    virtual BiometryCheck authenticateWithBiometry(BiometryCompletion completion) = 0;
};

}  // namespace purso::PasswordSettingScreen

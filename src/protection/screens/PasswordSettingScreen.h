#pragma once

#include <expected>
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
    // What is kept of the PIN, read afresh: none, the PIN, or why it cannot be read.
    virtual PinReading storedPinCode() = 0;
    // The biometric check the unlock screen offers beside the PIN.
    virtual BiometryType availableBiometryType() = 0;
};

class ActionDelegate {
public:
    using BiometryCompletion = std::function<void(BiometryCheckResult)>;

    virtual ~ActionDelegate() = default;
    using PinCheckCompletion = std::function<void(PinCheck)>;

    // Sets the PIN (its digits, valid during the call only) or, with nothing, removes it. A
    // change that cannot be made answers why, in plain words.
    virtual std::expected<void, std::string> storePinCode(const std::optional<std::string>& pin) = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Checks typed digits against what is kept of the PIN, away from the main thread; the
    // completion is called once, on the main queue. The digits are valid during the call only.
    virtual void pinCodeMatches(const StoredPinCode& stored, std::string_view pin,
                                PinCheckCompletion completion) = 0;
    // Runs the biometric check; the completion is called once, on the main thread, unless the
    // check is ended through what this returns first.
    virtual BiometryCheck authenticateWithBiometry(BiometryCompletion completion) = 0;
};

}  // namespace purso::PasswordSettingScreen

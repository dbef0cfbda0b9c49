#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "model/StoredPinCode.h"

namespace purso {
class PinCodeViewController;
}

// The PIN screen: what it is for and what it reports.
namespace purso::PinCodeScreen {

// A new PIN, typed twice.
struct SetPinConfiguration {
    int lenght = 4;            // the number of digits of the new PIN
    std::string title;         // shown for the first entry
    std::string confirmTitle;  // shown for the second entry
};

// The stored PIN, typed once to go on.
struct UnlockConfiguration {
    StoredPinCode pinCode;  // what is kept of the PIN to match; its length is the number of dots
    std::string title;
    bool cancelable = false;  // the bottom-left key cancels (switching the PIN off)
};

struct Purpose {
    std::variant<SetPinConfiguration, UnlockConfiguration> configuration;

    static Purpose setPin(SetPinConfiguration value) { return {std::move(value)}; }
    static Purpose unlock(UnlockConfiguration value) { return {std::move(value)}; }
    const SetPinConfiguration* setPinConfiguration() const {
        return std::get_if<SetPinConfiguration>(&configuration);
    }
    const UnlockConfiguration* unlockConfiguration() const {
        return std::get_if<UnlockConfiguration>(&configuration);
    }
};

struct Input {
    Purpose purpose;
};

// The answer to typed digits, given once on the main queue.
using PinCheckCompletion = std::function<void(PinCheck)>;
// Checks typed digits against what is kept of the PIN (`stored` is what the screen shows; the
// check reads what is kept afresh) and answers on the main queue, later: the application checks
// with the protection core away from the main thread; the screen never sees more than the
// verifier. The digits are valid during the call only.
using PinCodeVerifier =
    std::function<void(const StoredPinCode& stored, std::string_view pin, PinCheckCompletion answer)>;

class SetPinDelegate {
public:
    virtual ~SetPinDelegate() = default;
    // The new PIN, typed twice alike. The digits are valid during the call only: the screen
    // wipes them when it returns, so the delegate keeps nothing of them but a verifier.
    virtual void pinCodeScreenDidSetPin(std::string_view pin) = 0;
    // The cancel key (or Escape), at either entry: no PIN was set, and the typed digits are gone.
    virtual void pinCodeScreenDidCancelSetting(PinCodeViewController& /*screen*/) {}
};

class UnlockDelegate {
public:
    virtual ~UnlockDelegate() = default;
    // The right PIN was typed (or the biometric check passed).
    virtual void pinCodeScreenDidUnlock(PinCodeViewController& screen) = 0;
    // The cancel key of a cancelable screen.
    virtual void pinCodeScreenDidCancel(PinCodeViewController& /*screen*/) {}
    // The bottom-right key of an unlock screen (the biometry key).
    virtual void pinCodeScreenDidTapRightKey(PinCodeViewController& /*screen*/) {}
    // The screen came on screen.
    virtual void pinCodeScreenDidAppear(PinCodeViewController& /*screen*/) {}
};

}  // namespace purso::PinCodeScreen

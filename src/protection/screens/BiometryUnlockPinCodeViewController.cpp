#include "protection/screens/BiometryUnlockPinCodeViewController.h"

#include <fmt/format.h>

#include <cstdio>

#include "text/LocalizedText.h"

namespace purso {

BiometryUnlockPinCodeViewController::BiometryUnlockPinCodeViewController(
    PinCodeScreen::UnlockConfiguration configuration, BiometryType availableBiometryType,
    PinCodeScreen::PinCodeVerifier verifier, MainQueue& mainQueue)
    : PinCodeViewController({PinCodeScreen::Purpose::unlock(std::move(configuration))}, std::move(verifier),
                            mainQueue),
      availableBiometryType(availableBiometryType) {}

PinCodeKey BiometryUnlockPinCodeViewController::bottomRightKey() const {
    const auto key = [](const char* image, const char* name, bool enabled) {
        return PinCodeKey{PinCodeKey::Kind::image, {}, image, localizedText("PinCode", name), enabled};
    };
    switch (availableBiometryType) {
        // Face ID looks by itself as the screen appears; its key only says so.
        case BiometryType::faceID: return key("faceid", "faceID", false);
        case BiometryType::touchID: return key("touchid", "touchID", true);
        case BiometryType::fingerprint: return key("fingerprint", "fingerprint", true);
        case BiometryType::none: break;
    }
    return {};
}

void BiometryUnlockPinCodeViewController::viewDidAppear(bool animated) {
    PinCodeViewController::viewDidAppear(animated);
    // The delegate may have taken the screen away as it appeared (the application was no longer
    // locked): then there is nothing to check for.
    if (availableBiometryType != BiometryType::none && isVisible() && acceptsInput()) authenticate();
}

void BiometryUnlockPinCodeViewController::viewWillDisappear(bool animated) {
    PinCodeViewController::viewWillDisappear(animated);
    endCheck();
}

void BiometryUnlockPinCodeViewController::bottomRightKeyTapped() {
    authenticate();
}

void BiometryUnlockPinCodeViewController::authenticate() {
    // One check at a time, and only on screen: a second tap while the reader waits for a finger
    // asks nothing more.
    if (!delegate || authenticating_ || !isVisible()) return;
    authenticating_ = true;
    const std::uint64_t number = ++checkNumber_;
    notify(ScreenChange::Kind::content);
    BiometryCheck check = delegate->authenticateWithBiometry(
        [weak = std::weak_ptr(shared_from_this()), number](BiometryCheckResult result) {
            auto self = std::static_pointer_cast<BiometryUnlockPinCodeViewController>(weak.lock());
            if (!self || number != self->checkNumber_ || !self->authenticating_) return;
            self->authenticating_ = false;
            self->notify(ScreenChange::Kind::content);
            if (result) return self->reportUnlock();
            fmt::print(stderr, "purso: biometric check: {}\n", result.error());
        });
    // Kept only while this check is still the screen's running one (it may have answered, and
    // the screen left, within the call).
    if (authenticating_ && number == checkNumber_) check_ = std::move(check);
}

void BiometryUnlockPinCodeViewController::endCheck() {
    if (!authenticating_) return;
    authenticating_ = false;
    ++checkNumber_;
    check_.end();
    notify(ScreenChange::Kind::content);
}

}  // namespace purso

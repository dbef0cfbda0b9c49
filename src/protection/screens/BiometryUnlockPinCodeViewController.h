#pragma once

#include "model/BiometryType.h"
#include "protection/screens/BiometryUnlockPinScreen.h"
#include "protection/screens/PinCodeViewController.h"

namespace purso {

// The unlock screen with the biometric check beside the PIN. Each time it has appeared, and
// when its biometry key is tapped, it asks its delegate for the check (unless the machine
// offers none); a check that passes unlocks as the right PIN does, one that fails is written to
// the error output and the PIN can still be typed. The key shows the kind of check: Face ID's
// is shown but cannot be tapped, Touch ID's and the fingerprint reader's can; without a check
// there is no key.
class BiometryUnlockPinCodeViewController : public PinCodeViewController {
public:
    BiometryUnlockPinCodeViewController(PinCodeScreen::UnlockConfiguration configuration,
                                        BiometryType availableBiometryType,
                                        PinCodeScreen::PinCodeVerifier verifier, MainQueue& mainQueue);

    const BiometryType availableBiometryType;
    BiometryUnlockPinScreen::Delegate* delegate = nullptr;  // not owned

    PinCodeKey bottomRightKey() const override;
    // A biometric check was asked for and has not answered yet.
    bool isAuthenticating() const { return authenticating_; }

protected:
    void viewDidAppear(bool animated) override;
    void bottomRightKeyTapped() override;

private:
    void authenticate();

    bool authenticating_ = false;
};

}  // namespace purso

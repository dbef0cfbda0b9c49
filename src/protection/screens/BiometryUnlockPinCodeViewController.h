#pragma once

#include <cstdint>

#include "model/BiometryType.h"
#include "protection/screens/BiometryUnlockPinScreen.h"
#include "protection/screens/PinCodeViewController.h"

namespace purso {

// The unlock screen with the biometric check beside the PIN. Each time it has appeared, and
// when its biometry key is tapped while it is on screen, it asks its delegate for the check
// (unless the machine offers none); a check that passes unlocks as the right PIN does, one that
// fails is written to the error output and the PIN can still be typed. Only the screen on
// screen checks: as it leaves (another tab's unlock screen comes, it is dismissed or it goes)
// its check is ended, and an answer that comes anyway changes nothing; coming back starts a new
// one. The key shows the kind of check: Face ID's is shown but cannot be tapped, Touch ID's and
// the fingerprint reader's can; without a check there is no key.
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
    void viewWillDisappear(bool animated) override;
    void bottomRightKeyTapped() override;

private:
    void authenticate();
    void endCheck();

    bool authenticating_ = false;
    // Numbers this screen's checks: an answer counts only for the latest one, while it runs.
    std::uint64_t checkNumber_ = 0;
    // Ends the running check when replaced, ended or destroyed with the screen.
    BiometryCheck check_;
};

}  // namespace purso

#pragma once

#include <memory>

#include "kit/LockableNavigationController.h"
#include "protection/screens/BiometryUnlockPinCodeViewController.h"

namespace purso {

// The unlock screen of a lockable stack while the application is locked: the biometric unlock
// screen for the stored PIN, not cancelable, titled "PinCode"/"unlockTitle". It reports to the
// stack that presents it: an unlock, each appearance (the stack takes it away when the
// application is no longer locked) and its requests for the biometric check.
std::shared_ptr<BiometryUnlockPinCodeViewController> makeLockScreen(LockableNavigationController& stack,
                                                                    const StoredPinCode& pinCode,
                                                                    BiometryType biometryType,
                                                                    PinCodeScreen::PinCodeVerifier verifier,
                                                                    MainQueue& mainQueue);

// The lockable stacks' unlock screen factory over makeLockScreen.
LockableNavigationController::UnlockScreenFactory lockScreenFactory(PinCodeScreen::PinCodeVerifier verifier,
                                                                    MainQueue& mainQueue);

}  // namespace purso

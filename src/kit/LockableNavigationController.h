#pragma once

#include <functional>
#include <memory>

#include "kit/LockableFlow.h"
#include "kit/NavigationController.h"

namespace purso {

// A navigation stack that covers itself with the unlock screen while the application is
// locked: each time it comes on screen it asks its owner for the PIN to unlock with; with one,
// and nothing presented yet, it presents the unlock screen over itself without animation;
// without one it takes a shown unlock screen away.
class LockableNavigationController final : public NavigationController {
public:
    // Makes the unlock screen for what is kept of the PIN and the biometric check on offer; the
    // screen reports back to `stack` through unlockScreenDidUnlock, unlockScreenWillAppear and
    // authenticateWithBiometry.
    using UnlockScreenFactory = std::function<std::shared_ptr<ViewController>(
        LockableNavigationController& stack, const StoredPinCode& pinCode, BiometryType biometryType)>;

    explicit LockableNavigationController(std::shared_ptr<ViewController> root = nullptr)
        : NavigationController(std::move(root)) {}

    LockableFlow::DataSource* lockDataSource = nullptr;      // not owned
    LockableFlow::ActionDelegate* lockActionDelegate = nullptr;  // not owned
    UnlockScreenFactory unlockScreenFactory;

    ViewController* unlockScreen() const;

    // From the unlock screen: the right PIN was entered (or the biometric check passed).
    void unlockScreenDidUnlock();
    // From the unlock screen as it appears: it goes when the application is no longer locked.
    void unlockScreenWillAppear();
    // From the unlock screen: runs the owner's biometric check; without an owner it fails.
    BiometryCheck authenticateWithBiometry(LockableFlow::ActionDelegate::BiometryCompletion completion);

protected:
    void viewDidAppear(bool animated) override;

private:
    std::weak_ptr<ViewController> unlockScreen_;
};

}  // namespace purso

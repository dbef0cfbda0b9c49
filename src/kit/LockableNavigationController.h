#pragma once

#include <functional>
#include <memory>

#include "kit/LockableFlow.h"
#include "kit/NavigationController.h"

namespace purso {

// A navigation stack that withholds its screens while the application is locked. Locked, it
// lies under its unlock screen, presented over the stack's own context, and its screens stay off
// screen: they neither appear (so they load and fetch nothing) nor are they offered to the front
// end, which draws only the unlock screen and the tab bar. It covers itself when told of the lock
// (lockNow) and each time it is about to come on screen while its owner gives a PIN to unlock
// with; without one it takes the unlock screen away and its top screen appears.
//
// With no way to make an unlock screen (no factory, or one that makes none) a locked stack still
// withholds its screens: it shows nothing rather than its content.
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
    // The stack's screens are held back from the screen (see above).
    bool isWithholding() const { return withholding_; }

    // The application has locked: the stack covers itself at once, on screen or not.
    void lockNow();
    // Called once when the stack next leaves the screen other than under a presentation (another
    // tab chosen); nothing afterwards.
    std::function<void()> whenLeft;
    // The application was unlocked (on this stack's unlock screen or another's): the stack
    // takes its unlock screen away and its screens come back.
    void unlockNow();
    // From the unlock screen: the right PIN was entered (or the biometric check passed).
    void unlockScreenDidUnlock();
    // From the unlock screen as it appears: it goes when the application is no longer locked.
    void unlockScreenWillAppear();
    // From the unlock screen: runs the owner's biometric check; without an owner it fails.
    BiometryCheck authenticateWithBiometry(LockableFlow::ActionDelegate::BiometryCompletion completion);

protected:
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool showsScreens() const override { return !withholding_; }

private:
    std::optional<StoredPinCode> pinCodeToUnlock() const;
    void cover(const StoredPinCode& pinCode);
    void uncover(bool animated);

    std::weak_ptr<ViewController> unlockScreen_;
    bool withholding_ = false;
};

}  // namespace purso

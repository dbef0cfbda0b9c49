#include "kit/LockableNavigationController.h"

#include <utility>

#include "kit/TabBarController.h"

namespace purso {

ViewController* LockableNavigationController::unlockScreen() const {
    auto screen = unlockScreen_.lock();
    return screen && screen->presentingViewController() ? screen.get() : nullptr;
}

std::optional<StoredPinCode> LockableNavigationController::pinCodeToUnlock() const {
    return lockDataSource ? lockDataSource->pinCodeToUnlock() : std::nullopt;
}

void LockableNavigationController::lockNow() {
    if (auto pinCode = pinCodeToUnlock(); pinCode && !unlockScreen()) cover(*pinCode);
}

void LockableNavigationController::viewWillAppear(bool /*animated*/) {
    // Before the top screen appears: a locked stack's screens never come on screen.
    if (auto pinCode = pinCodeToUnlock()) {
        if (!unlockScreen()) cover(*pinCode);
    } else if (withholding_) {
        uncover(false);
    }
}

void LockableNavigationController::viewDidDisappear(bool /*animated*/) {
    // Left (another tab chosen), not merely covered by a presentation over the window.
    if (!whenLeft) return;
    if (const auto* tabs = tabBarController(); tabs && tabs->selectedViewController() == this) return;
    auto left = std::exchange(whenLeft, {});
    left();
}

void LockableNavigationController::cover(const StoredPinCode& pinCode) {
    auto keepAlive = shared_from_this();
    if (!withholding_) {
        if (auto* top = topViewController(); top && isVisible()) disappear(*top, false);
        withholding_ = true;
        notify(ScreenChange::Kind::stack);
    }
    if (presentedViewController() || !unlockScreenFactory || !lockDataSource) return;
    auto screen = unlockScreenFactory(*this, pinCode, lockDataSource->availableBiometryType());
    if (!screen) return;
    screen->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    unlockScreen_ = screen;
    present(std::move(screen), false);
}

void LockableNavigationController::uncover(bool animated) {
    auto keepAlive = shared_from_this();
    if (unlockScreen()) dismiss(animated);
    if (!withholding_) return;
    withholding_ = false;
    if (auto* top = topViewController(); top && isVisible()) appear(*top, animated);
    notify(ScreenChange::Kind::stack, animated);
}

void LockableNavigationController::unlockNow() {
    if (!pinCodeToUnlock()) uncover(false);
}

void LockableNavigationController::unlockScreenDidUnlock() {
    auto keepAlive = shared_from_this();
    if (lockActionDelegate) lockActionDelegate->didUnlock();
    uncover(true);
}

void LockableNavigationController::unlockScreenWillAppear() { unlockNow(); }

BiometryCheck LockableNavigationController::authenticateWithBiometry(
    LockableFlow::ActionDelegate::BiometryCompletion completion) {
    if (!completion) return {};
    if (!lockActionDelegate) {
        completion(std::unexpected("nobody runs the biometric check"));
        return {};
    }
    return lockActionDelegate->authenticateWithBiometry(std::move(completion));
}

}  // namespace purso

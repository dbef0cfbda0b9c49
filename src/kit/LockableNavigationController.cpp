#include "kit/LockableNavigationController.h"

namespace purso {

ViewController* LockableNavigationController::unlockScreen() const {
    auto screen = unlockScreen_.lock();
    return screen && screen->presentingViewController() ? screen.get() : nullptr;
}

void LockableNavigationController::viewDidAppear(bool /*animated*/) {
    auto pinCode = lockDataSource ? lockDataSource->pinCodeToUnlock() : std::nullopt;
    if (pinCode && !presentedViewController()) {
        if (!unlockScreenFactory) return;
        auto screen = unlockScreenFactory(*this, *pinCode, lockDataSource->availableBiometryType());
        if (!screen) return;
        screen->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
        unlockScreen_ = screen;
        present(std::move(screen), false);
    } else if (!pinCode && unlockScreen()) {
        dismiss(false);
    }
}

void LockableNavigationController::unlockScreenDidUnlock() {
    auto keepAlive = shared_from_this();
    if (lockActionDelegate) lockActionDelegate->didUnlock();
    if (unlockScreen()) dismiss(true);
}

void LockableNavigationController::unlockScreenWillAppear() {
    if (lockDataSource && lockDataSource->pinCodeToUnlock()) return;
    if (unlockScreen()) dismiss(false);
}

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

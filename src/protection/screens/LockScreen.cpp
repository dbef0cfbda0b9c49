#include "protection/screens/LockScreen.h"

#include "text/LocalizedText.h"

namespace purso {

namespace {

// The unlock screen as its own delegate, passing everything on to its stack. The stack holds
// the screen while it is presented, so the screen holds the stack weakly.
class LockScreenViewController final : public BiometryUnlockPinCodeViewController,
                                       private PinCodeScreen::UnlockDelegate,
                                       private BiometryUnlockPinScreen::Delegate {
public:
    LockScreenViewController(LockableNavigationController& stack, const StoredPinCode& pinCode,
                             BiometryType biometryType, PinCodeScreen::PinCodeVerifier verifier,
                             MainQueue& mainQueue)
        : BiometryUnlockPinCodeViewController({pinCode, localizedText("PinCode", "unlockTitle"), false},
                                              biometryType, std::move(verifier), mainQueue),
          stack_(std::static_pointer_cast<LockableNavigationController>(stack.shared_from_this())) {
        unlockDelegate = this;
        delegate = this;
    }

private:
    void pinCodeScreenDidUnlock(PinCodeViewController& /*screen*/) override {
        if (auto stack = stack_.lock()) stack->unlockScreenDidUnlock();
    }
    void pinCodeScreenDidAppear(PinCodeViewController& /*screen*/) override {
        if (auto stack = stack_.lock()) stack->unlockScreenWillAppear();
    }
    BiometryCheck authenticateWithBiometry(Completion completion) override {
        auto stack = stack_.lock();
        if (!stack) {
            completion(std::unexpected("the locked screens have gone"));
            return {};
        }
        return stack->authenticateWithBiometry(std::move(completion));
    }

    std::weak_ptr<LockableNavigationController> stack_;
};

}  // namespace

std::shared_ptr<BiometryUnlockPinCodeViewController> makeLockScreen(LockableNavigationController& stack,
                                                                    const StoredPinCode& pinCode,
                                                                    BiometryType biometryType,
                                                                    PinCodeScreen::PinCodeVerifier verifier,
                                                                    MainQueue& mainQueue) {
    return std::make_shared<LockScreenViewController>(stack, pinCode, biometryType, std::move(verifier),
                                                      mainQueue);
}

LockableNavigationController::UnlockScreenFactory lockScreenFactory(PinCodeScreen::PinCodeVerifier verifier,
                                                                    MainQueue& mainQueue) {
    return [verifier = std::move(verifier), &mainQueue](
               LockableNavigationController& stack, const StoredPinCode& pinCode, BiometryType biometryType) {
        return std::shared_ptr<ViewController>(
            makeLockScreen(stack, pinCode, biometryType, verifier, mainQueue));
    };
}

}  // namespace purso

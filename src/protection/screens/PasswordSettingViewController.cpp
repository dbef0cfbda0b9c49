#include "protection/screens/PasswordSettingViewController.h"

#include "kit/alerts/AlertController.h"
#include "protection/screens/BiometryUnlockPinCodeViewController.h"
#include "settings/LocalizedText.h"

namespace purso {

PasswordSettingViewController::PasswordSettingViewController(MainQueue& mainQueue)
    : mainQueue_(mainQueue), tableDataSource_(std::make_shared<PasswordSettingDataSource>(false)) {}

PasswordSettingViewController::~PasswordSettingViewController() {
    // A PIN screen still up must not report to a screen that has gone.
    if (auto screen = pinCodeScreen_.lock()) {
        screen->setPinDelegate = nullptr;
        screen->unlockDelegate = nullptr;
        if (auto* biometry = dynamic_cast<BiometryUnlockPinCodeViewController*>(screen.get()))
            biometry->delegate = nullptr;
    }
}

PinCodeViewController* PasswordSettingViewController::pinCodeScreen() const {
    auto screen = pinCodeScreen_.lock();
    return screen && screen->presentingViewController() ? screen.get() : nullptr;
}

void PasswordSettingViewController::viewWillAppear(bool /*animated*/) {
    reloadData();
}

void PasswordSettingViewController::reloadData() {
    const bool isPinSet = dataSource && dataSource->storedPinCode().has_value();
    tableDataSource_ = std::make_shared<PasswordSettingDataSource>(isPinSet);
    notify(ScreenChange::Kind::reloadData);
}

void PasswordSettingViewController::didSelectRow(IndexPath indexPath) {
    if (!tableDataSource_->item(indexPath) || isCoveredByPresentation()) return;
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    if (!dataSource || !actionDelegate) return;
    auto keepAlive = shared_from_this();
    if (auto stored = dataSource->storedPinCode()) return askForStoredPin(*stored);
    auto alert = std::make_shared<AlertController>(localizedText("PinCode", "attention"),
                                                   localizedText("PinCode", "pleaseRememberThePassword"));
    alert->addAction({localizedText("Common", "ok"), AlertAction::Style::cancel,
                      [weak = std::weak_ptr(shared_from_this())] {
                          if (auto self =
                                  std::static_pointer_cast<PasswordSettingViewController>(weak.lock()))
                              self->askForNewPin();
                      }});
    present(std::move(alert), true);
}

void PasswordSettingViewController::askForNewPin() {
    PinCodeScreen::SetPinConfiguration configuration{kNewPinLength, localizedText("PinCode", "setPinTitle"),
                                                     localizedText("PinCode", "confirmTitle")};
    auto screen = std::make_shared<PinCodeViewController>(
        PinCodeScreen::Input{PinCodeScreen::Purpose::setPin(std::move(configuration))}, nullptr, mainQueue_);
    screen->setPinDelegate = this;
    presentPinCodeScreen(std::move(screen));
}

void PasswordSettingViewController::askForStoredPin(const StoredPinCode& pinCode) {
    auto* actions = actionDelegate;
    auto verifier = [actions](const StoredPinCode& stored, std::string_view pin) {
        return actions->pinCodeMatches(stored, pin);
    };
    auto screen = std::make_shared<BiometryUnlockPinCodeViewController>(
        PinCodeScreen::UnlockConfiguration{pinCode, localizedText("PinCode", "unlockTitle"), true},
        dataSource->availableBiometryType(), std::move(verifier), mainQueue_);
    screen->unlockDelegate = this;
    screen->delegate = this;
    presentPinCodeScreen(std::move(screen));
}

void PasswordSettingViewController::presentPinCodeScreen(std::shared_ptr<PinCodeViewController> screen) {
    screen->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    pinCodeScreen_ = screen;
    present(std::move(screen), true);
}

void PasswordSettingViewController::dismissPinCodeScreen() {
    if (auto* screen = pinCodeScreen()) screen->dismiss(true);
}

void PasswordSettingViewController::pinCodeScreenDidSetPin(std::string_view pin) {
    auto keepAlive = shared_from_this();
    if (actionDelegate) {
        std::optional<std::string> digits{std::in_place, pin};
        actionDelegate->storePinCode(digits);
        for (auto& digit : *digits) *static_cast<volatile char*>(&digit) = 0;
        actionDelegate->lock();
    }
    reloadData();
    dismissPinCodeScreen();
}

void PasswordSettingViewController::pinCodeScreenDidUnlock(PinCodeViewController& /*screen*/) {
    auto keepAlive = shared_from_this();
    if (actionDelegate) {
        actionDelegate->storePinCode(std::nullopt);
        actionDelegate->unlock();
    }
    reloadData();
    dismissPinCodeScreen();
}

void PasswordSettingViewController::pinCodeScreenDidCancel(PinCodeViewController& /*screen*/) {
    dismissPinCodeScreen();
}

BiometryCheck PasswordSettingViewController::authenticateWithBiometry(Completion completion) {
    if (!actionDelegate) {
        completion(std::unexpected("nobody runs the biometric check"));
        return {};
    }
    return actionDelegate->authenticateWithBiometry(std::move(completion));
}

}  // namespace purso

#include "protection/screens/PasswordSettingViewController.h"

#include "kit/alerts/AlertController.h"
#include "protection/screens/BiometryUnlockPinCodeViewController.h"
#include "text/LocalizedText.h"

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
    // A PIN that cannot be read may well be set: the row says so, and turning it off asks for it.
    const bool isPinSet = dataSource && dataSource->storedPinCode().locks();
    tableDataSource_ = std::make_shared<PasswordSettingDataSource>(isPinSet);
    notify(ScreenChange::Kind::reloadData);
}

void PasswordSettingViewController::didSelectRow(IndexPath indexPath) {
    if (!tableDataSource_->item(indexPath) || isCoveredByPresentation()) return;
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    if (!dataSource || !actionDelegate) return;
    auto keepAlive = shared_from_this();
    if (auto stored = dataSource->storedPinCode().toUnlock()) return askForStoredPin(*stored);
    auto alert = std::make_shared<AlertController>(localizedText("PinCode", "attention"),
                                                   localizedText("PinCode", "pleaseRememberThePassword"));
    alert->addAction({localizedText("Common", "cancel"), AlertAction::Style::cancel, {}});
    alert->addAction({localizedText("Common", "ok"), AlertAction::Style::default_,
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
    auto verifier = [actions](const StoredPinCode& stored, std::string_view pin,
                              PinCodeScreen::PinCheckCompletion answer) {
        actions->pinCodeMatches(stored, pin, std::move(answer));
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
    std::optional<std::string> failure;
    if (actionDelegate) {
        std::optional<std::string> digits{std::in_place, pin};
        auto stored = actionDelegate->storePinCode(digits);
        for (auto& digit : *digits) *static_cast<volatile char*>(&digit) = 0;
        // Only a PIN that was kept locks the application: one that was not could never open it.
        if (stored)
            actionDelegate->lock();
        else
            failure = std::move(stored.error());
    }
    reloadData();
    dismissPinCodeScreen();
    if (failure) showFailure("pinNotSetTitle", *failure);
}

void PasswordSettingViewController::pinCodeScreenDidUnlock(PinCodeViewController& /*screen*/) {
    auto keepAlive = shared_from_this();
    std::optional<std::string> failure;
    if (actionDelegate) {
        if (auto removed = actionDelegate->storePinCode(std::nullopt))
            actionDelegate->unlock();
        else
            failure = std::move(removed.error());
    }
    reloadData();
    dismissPinCodeScreen();
    if (failure) showFailure("pinNotRemovedTitle", *failure);
}

void PasswordSettingViewController::showFailure(const char* titleKey, const std::string& reason) {
    auto alert = std::make_shared<AlertController>(localizedText("PinCode", titleKey),
                                                   localizedFormat("PinCode", "pinChangeFailedMessage", {reason}));
    alert->addAction({localizedText("Common", "ok"), AlertAction::Style::cancel, [] {}});
    present(std::move(alert), true);
}

void PasswordSettingViewController::pinCodeScreenDidCancelSetting(PinCodeViewController& /*screen*/) {
    auto keepAlive = shared_from_this();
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

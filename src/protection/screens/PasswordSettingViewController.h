#pragma once

#include <memory>

#include "kit/TableViewController.h"
#include "protection/screens/BiometryUnlockPinScreen.h"
#include "protection/screens/PasswordSettingDataSource.h"
#include "protection/screens/PasswordSettingScreen.h"
#include "protection/screens/PinCodeScreen.h"

namespace purso {

class MainQueue;
class PinCodeViewController;

// The password setting screen: one row that turns the PIN on and off. Without a PIN a tap shows
// the reminder to remember it (Cancel, or Escape, gives up), then the PIN screen for a new PIN
// over the whole window; the new PIN is stored and the application locked, and its cancel key
// leaves with nothing stored. With a PIN a tap shows the cancelable unlock screen
// (PIN or biometry); once unlocked the PIN is removed and the application unlocked. The row is
// read again after every change. A PIN that cannot be stored or removed changes nothing (the
// application is not locked, or stays as it was) and an alert says why.
class PasswordSettingViewController final : public TableViewController,
                                            private PinCodeScreen::SetPinDelegate,
                                            private PinCodeScreen::UnlockDelegate,
                                            private BiometryUnlockPinScreen::Delegate {
public:
    static constexpr int kNewPinLength = 4;

    explicit PasswordSettingViewController(MainQueue& mainQueue);
    ~PasswordSettingViewController() override;

    PasswordSettingScreen::DataSource* dataSource = nullptr;          // not owned
    PasswordSettingScreen::ActionDelegate* actionDelegate = nullptr;  // not owned

    const TableDataSource* tableDataSource() const override { return tableDataSource_.get(); }
    void didSelectRow(IndexPath indexPath) override;
    void reloadData();

    // The PIN screen this screen presents, while it is presented.
    PinCodeViewController* pinCodeScreen() const;

protected:
    void viewWillAppear(bool animated) override;

private:
    void pinCodeScreenDidSetPin(std::string_view pin) override;
    void pinCodeScreenDidCancelSetting(PinCodeViewController& screen) override;
    void pinCodeScreenDidUnlock(PinCodeViewController& screen) override;
    void pinCodeScreenDidCancel(PinCodeViewController& screen) override;
    BiometryCheck authenticateWithBiometry(Completion completion) override;

    void askForNewPin();
    void askForStoredPin(const StoredPinCode& pinCode);
    void presentPinCodeScreen(std::shared_ptr<PinCodeViewController> screen);
    void dismissPinCodeScreen();
    void showFailure(const char* titleKey, const std::string& reason);

    MainQueue& mainQueue_;
    std::shared_ptr<PasswordSettingDataSource> tableDataSource_;
    std::weak_ptr<PinCodeViewController> pinCodeScreen_;
};

}  // namespace purso

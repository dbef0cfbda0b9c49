#pragma once

#include <memory>

#include "app/RootTabBarController.h"
#include "app/batch/BatchChangesFlow.h"
#include "app/shared/PresentationServices.h"
#include "entry/RecordEditFlowFactory.h"
#include "kit/BaseCoordinator.h"
#include "kit/LockableFlow.h"
#include "kit/LockableNavigationController.h"
#include "exchange/backups/ICloudFlow.h"
#include "exchange/export/ExportFlow.h"
#include "protection/screens/BiometryUnlockPinScreen.h"
#include "protection/screens/PinCodeScreen.h"

namespace purso {

class MainController;
class Window;

class BiometryUnlockPinCodeViewController;
class OthersFlowCoordinator;

// The main screens: a tab bar of four stacks, in order the new entry, the journal, the reports
// and the others menu, each run by its flow. Making it puts the tab bar in the window.
//
// The journal, the reports and the others menu are lockable: while the application is locked
// each covers itself with the unlock screen when it comes on screen. The others menu is locked
// too, because its export, backups and batch changes show and change entries; the new-entry tab
// stays usable, since it shows no entry.
class MainFlowCoordinator final : public BaseCoordinator,
                                  public LockableFlow::DataSource,
                                  public LockableFlow::ActionDelegate,
                                  private PinCodeScreen::UnlockDelegate,
                                  private BiometryUnlockPinScreen::Delegate,
                                  private ExportFlow::Delegate,
                                  private ICloudFlow::Delegate,
                                  private BatchChangesFlow::Delegate {
public:
    enum class Tab { newRecord = 0, journal = 1, report = 2, others = 3 };

    MainFlowCoordinator(Window& window, MainController& mainController, PresentationServices services);

    MainController& dataSource;
    MainController& actionDelegate;
    Window& window;
    const std::shared_ptr<RootTabBarController>& tabBarController() const { return tabBarController_; }

    // The flow that edits an entry chosen in a list; the entry flow unless one is given.
    RecordEditFlowFactory recordEditFlowFactory;
    // The lockable stacks' unlock screen: by default the PIN screen checking through the main
    // controller.
    LockableNavigationController::UnlockScreenFactory unlockScreenFactory;

    void start() override;

    // The application goes to the background: it locks (when a PIN is set) and shows the first
    // tab. When a screen of a locked tab lies over the whole window (an alert, a dialogue, the
    // progress of a long task), the window shows the unlock screen in place of the tab bar
    // until the PIN is entered, and then everything comes back as it was: nothing under it is
    // dismissed, so no task or answer is lost.
    void applicationDidEnterBackground();
    // The unlock screen in place of the tab bar, while it is shown.
    BiometryUnlockPinCodeViewController* windowLockScreen() const { return windowLockScreen_.get(); }

    // The lockable stacks' questions, passed on to the main controller.
    std::optional<StoredPinCode> pinCodeToUnlock() override;
    BiometryType availableBiometryType() override;
    // Also the window's unlock screen's biometric check.
    BiometryCheck authenticateWithBiometry(BiometryCompletion completion) override;
    void didUnlock() override;

    // Entry flows that edit on the given stack and report to the given delegate.
    RecordEditFlowFactory entryEditFlowFactory();

private:
    std::shared_ptr<LockableNavigationController> makeLockableStack();
    std::shared_ptr<OthersFlowCoordinator> makeOthersFlow(std::shared_ptr<NavigationController> stack);
    void exportFlowDidFinish(Coordinator& flow) override;
    void iCloudFlowDidFinish(Coordinator& flow) override;
    void batchChangesFlowDidFinish(Coordinator& flow) override;
    // The unlock screens check typed digits through the main controller.
    PinCodeScreen::PinCodeVerifier pinCodeVerifier() const;
    void coverWindow();
    void uncoverWindow();

    void pinCodeScreenDidUnlock(PinCodeViewController& screen) override;
    void pinCodeScreenDidAppear(PinCodeViewController& screen) override;

    PresentationServices services_;
    std::shared_ptr<RootTabBarController> tabBarController_;
    std::shared_ptr<BiometryUnlockPinCodeViewController> windowLockScreen_;
    std::weak_ptr<OthersFlowCoordinator> othersFlow_;
};

}  // namespace purso

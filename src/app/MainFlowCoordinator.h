#pragma once

#include <memory>

#include "app/JournalGate.h"
#include "app/RootTabBarController.h"
#include "batch/BatchChangesFlow.h"
#include "common/PresentationServices.h"
#include "entry/screens/RecordEditFlowFactory.h"
#include "exchange/backups/BackupFlow.h"
#include "exchange/export/ExportFlow.h"
#include "kit/BaseCoordinator.h"
#include "kit/LockableFlow.h"
#include "kit/LockableNavigationController.h"
#include "protection/screens/PinCodeScreen.h"

namespace purso {

class MainController;
class Window;

class OthersFlowCoordinator;

// The main screens: a tab bar of four stacks, in order the new entry, the journal, the reports
// and the others menu, each run by its flow. Making it puts the tab bar in the window.
//
// The journal, the reports and the others menu are lockable: while the application is locked
// each lies under its unlock screen and withholds its screens (LockableNavigationController).
// The others menu is locked too, because its export, backups and batch changes show and change
// entries; the new-entry tab stays usable, since it shows no entry, and the tab bar stays under
// every unlock screen, so it can always be reached.
//
// At each lock moment (the journal gate's lock observers) the locked tabs cover themselves at
// once and the tab bar holds back every question asked over the window on behalf of a locked
// tab or of the journal itself (an import's choice, a save, a restore, a confirmation, the
// progress of an export): they leave the window unanswered and come back whole after the PIN.
class MainFlowCoordinator final : public BaseCoordinator,
                                  public LockableFlow::DataSource,
                                  public LockableFlow::ActionDelegate,
                                  private ExportFlow::Delegate,
                                  private BackupFlow::Delegate,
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
    // tab. Whatever a locked tab asked over the window waits, unanswered and whole, until the PIN
    // is entered on any locked tab; nothing is dismissed, so no task or answer is lost.
    void applicationDidEnterBackground();
    // Whether a presentation over the window asked for by `origin` waits while locked: those of
    // the journal itself (the tab bar's import) and of a covered tab, not those of the new-entry
    // tab or of an unlock screen.
    bool isHeldWhileLocked(const ViewController& origin) const;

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
    void backupFlowDidFinish(Coordinator& flow) override;
    void batchChangesFlowDidFinish(Coordinator& flow) override;
    // The unlock screens check typed digits through the main controller.
    PinCodeScreen::PinCodeVerifier pinCodeVerifier() const;
    void didLock();
    void didUnlockEverywhere();

    PresentationServices services_;
    std::shared_ptr<RootTabBarController> tabBarController_;
    std::weak_ptr<OthersFlowCoordinator> othersFlow_;
    std::vector<std::weak_ptr<LockableNavigationController>> lockableStacks_;
    // The lock comes from the background, or from leaving the tab on which a PIN was just set:
    // nothing stays open.
    bool lockingInBackground_ = false;
    bool lockingAsTabLeft_ = false;
    JournalGate::Observation lockObservation_;
    JournalGate::Observation unlockObservation_;
};

}  // namespace purso

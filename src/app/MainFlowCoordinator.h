#pragma once

#include <memory>

#include "app/RootTabBarController.h"
#include "app/shared/PresentationServices.h"
#include "entry/RecordEditFlowFactory.h"
#include "kit/BaseCoordinator.h"
#include "kit/LockableFlow.h"
#include "kit/LockableNavigationController.h"

namespace purso {

class MainController;
class Window;

// The main screens: a tab bar of four stacks, in order the new entry, the journal (lockable),
// the reports (lockable) and the others menu, each run by its flow. Making it puts the tab bar
// in the window.
class MainFlowCoordinator final : public BaseCoordinator,
                                  public LockableFlow::DataSource,
                                  public LockableFlow::ActionDelegate {
public:
    enum class Tab { newRecord = 0, journal = 1, report = 2, others = 3 };

    MainFlowCoordinator(Window& window, MainController& mainController, PresentationServices services);

    MainController& dataSource;
    MainController& actionDelegate;
    Window& window;
    const std::shared_ptr<RootTabBarController>& tabBarController() const { return tabBarController_; }

    // The flow that edits an entry chosen in a list; the entry flow unless one is given.
    RecordEditFlowFactory recordEditFlowFactory;
    // Supplied by the subsystems whose flows are not part of this one yet.
    LockableNavigationController::UnlockScreenFactory unlockScreenFactory;

    void start() override;

    // The lockable stacks' questions, passed on to the main controller.
    std::optional<StoredPinCode> pinCodeToUnlock() override;
    BiometryType availableBiometryType() override;
    void authenticateWithBiometry(BiometryCompletion completion) override;
    void didUnlock() override;

    // Entry flows that edit on the given stack and report to the given delegate.
    RecordEditFlowFactory entryEditFlowFactory();

private:
    std::shared_ptr<LockableNavigationController> makeLockableStack();

    PresentationServices services_;
    std::shared_ptr<RootTabBarController> tabBarController_;
};

}  // namespace purso

#include "app/MainFlowCoordinator.h"

#include "app/AllDependencies.h"
#include "app/batch/BatchChangesFlowCoordinator.h"
#include "app/MainController.h"
#include "app/onboarding/OnboardingFlowCoordinator.h"
#include "app/others/OthersFlowCoordinator.h"
#include "entry/AmountStringFormatterImplementation.h"
#include "exchange/backups/ICloudFlowCoordinator.h"
#include "exchange/export/ExportFlowCoordinator.h"
#include "settings/screens/SettingsViewController.h"
#include "app/journal/JournalFlowCoordinator.h"
#include "entry/RecordFlowCoordinator.h"
#include "reports/flow/ReportFlowCoordinator.h"
#include "kit/Window.h"
#include "protection/screens/LockScreen.h"
#include "settings/LocalizedText.h"

namespace purso {

MainFlowCoordinator::MainFlowCoordinator(Window& window, MainController& mainController, PresentationServices services)
    : dataSource(mainController),
      actionDelegate(mainController),
      window(window),
      services_(std::move(services)),
      tabBarController_(std::make_shared<RootTabBarController>(*services_.mainQueue)) {
    unlockScreenFactory = lockScreenFactory(pinCodeVerifier(), *services_.mainQueue);
    window.setRootViewController(tabBarController_);
}

std::shared_ptr<LockableNavigationController> MainFlowCoordinator::makeLockableStack() {
    auto stack = std::make_shared<LockableNavigationController>();
    stack->lockDataSource = this;
    stack->lockActionDelegate = this;
    stack->unlockScreenFactory = unlockScreenFactory;
    return stack;
}

void MainFlowCoordinator::start() {
    auto newRecordStack = std::make_shared<NavigationController>();
    auto journalStack = makeLockableStack();
    auto reportStack = makeLockableStack();
    auto othersStack = makeLockableStack();

    auto journalFlow = std::make_shared<JournalFlowCoordinator>(journalStack, dataSource, actionDelegate, services_);
    journalFlow->recordEditFlowFactory = recordEditFlowFactory ? recordEditFlowFactory : entryEditFlowFactory();
    auto reportFlow = std::make_shared<ReportFlowCoordinator>(reportStack, dataSource, actionDelegate,
                                                              &dataSource.dependencies.appRater(), services_);
    reportFlow->recordEditFlowFactory = journalFlow->recordEditFlowFactory;
    const std::shared_ptr<Coordinator> flows[] = {
        std::make_shared<RecordFlowCoordinator>(newRecordStack, RecordFlow::Input{RecordFlow::Purpose::newRecord()},
                                                dataSource, actionDelegate, nullptr, services_),
        journalFlow,
        reportFlow,
        makeOthersFlow(othersStack),
    };
    for (const auto& flow : flows) {
        addChild(flow);
        flow->start();
    }

    newRecordStack->setTabBarItem({localizedText("TabTitles", "newRecord"), "plus.circle.fill"});
    journalStack->setTabBarItem({localizedText("TabTitles", "journal"), "calendar"});
    reportStack->setTabBarItem({localizedText("TabTitles", "report"), "chart.pie.fill"});
    othersStack->setTabBarItem({localizedText("TabTitles", "settings"), "gear"});
    tabBarController_->setViewControllers({newRecordStack, journalStack, reportStack, othersStack});
}

std::shared_ptr<OthersFlowCoordinator> MainFlowCoordinator::makeOthersFlow(std::shared_ptr<NavigationController> stack) {
    OthersFlowCoordinator::Flows flows;
    flows.export_ = [this](std::shared_ptr<NavigationController> stack, OthersFlow::FlowFinished) {
        auto flow = std::make_shared<ExportFlowCoordinator>(std::move(stack), static_cast<ExportFlow::DataSource&>(dataSource),
                                                            static_cast<ExportFlow::ActionDelegate&>(actionDelegate),
                                                            services_);
        flow->flowDelegate = this;
        return std::shared_ptr<Coordinator>(flow);
    };
    flows.iCloud = [this](std::shared_ptr<NavigationController> stack, OthersFlow::FlowFinished) {
        return std::shared_ptr<Coordinator>(std::make_shared<ICloudFlowCoordinator>(
            std::move(stack), static_cast<ICloudFlow::DataSource&>(dataSource),
            static_cast<ICloudFlow::ActionDelegate&>(actionDelegate), services_,
            static_cast<ICloudFlow::Delegate*>(this)));
    };
    flows.batchChanges = [this](std::shared_ptr<NavigationController> stack, OthersFlow::FlowFinished) {
        auto flow = std::make_shared<BatchChangesFlowCoordinator>(
            std::move(stack), static_cast<BatchChangesFlow::DataSource&>(dataSource),
            static_cast<BatchChangesFlow::ActionDelegate&>(actionDelegate), services_);
        flow->flowDelegate = this;
        return std::shared_ptr<Coordinator>(flow);
    };
    flows.additionalSettings = OthersFlowCoordinator::pushingScreen([this] {
        auto screen = std::make_shared<SettingsViewController>(std::make_shared<AmountStringFormatterImplementation>());
        screen->dataSource = &dataSource;
        screen->delegate = &actionDelegate;
        return screen;
    });
    flows.onboarding = [queue = services_.mainQueue](OnboardingFlow::Input input, OnboardingFlow::Delegate& delegate) {
        return std::shared_ptr<Coordinator>(std::make_shared<OnboardingFlowCoordinator>(std::move(input), delegate, *queue));
    };
    auto& dependencies = dataSource.dependencies;
    auto flow = std::make_shared<OthersFlowCoordinator>(
        std::move(stack), static_cast<OthersFlow::DataSource&>(dataSource),
        static_cast<OthersFlow::ActionDelegate&>(actionDelegate), &dependencies.appRater(), services_.mainQueue,
        OthersScreen::Services{dependencies.sharedMailComposer(), dependencies.sharedLinkOpener(), dependencies.deviceInfo()},
        std::move(flows));
    othersFlow_ = flow;
    return flow;
}

void MainFlowCoordinator::exportFlowDidFinish(Coordinator& flow) {
    if (auto others = othersFlow_.lock()) others->removeChild(flow);
}

void MainFlowCoordinator::iCloudFlowDidFinish(Coordinator& flow) {
    if (auto others = othersFlow_.lock()) others->removeChild(flow);
}

void MainFlowCoordinator::batchChangesFlowDidFinish(Coordinator& flow) {
    if (auto others = othersFlow_.lock()) others->removeChild(flow);
}

RecordEditFlowFactory MainFlowCoordinator::entryEditFlowFactory() {
    return [&mainController = dataSource, services = services_](const Record& record,
                                                                 std::shared_ptr<NavigationController> stack,
                                                                 RecordFlow::Delegate& delegate) {
        return std::make_shared<RecordFlowCoordinator>(std::move(stack),
                                                       RecordFlow::Input{RecordFlow::Purpose::editRecord(record)},
                                                       mainController, mainController, &delegate, services);
    };
}

std::optional<StoredPinCode> MainFlowCoordinator::pinCodeToUnlock() { return dataSource.pinCodeToUnlock(); }

BiometryType MainFlowCoordinator::availableBiometryType() { return dataSource.availableBiometryType(); }

void MainFlowCoordinator::authenticateWithBiometry(BiometryCompletion completion) {
    actionDelegate.authenticateWithBiometry(std::move(completion));
}

void MainFlowCoordinator::didUnlock() { actionDelegate.didUnlock(); }

void MainFlowCoordinator::applicationDidEnterBackground() {
    actionDelegate.lock();
    if (!dataSource.pinCodeToUnlock() || windowLockScreen_) return;
    auto& tabs = *tabBarController_;
    const bool lockedTabInFront = tabs.selectedIndex() != static_cast<int>(Tab::newRecord);
    if (lockedTabInFront && tabs.presentedViewController()) return coverWindow();
    tabs.setSelectedIndex(static_cast<int>(Tab::newRecord));
}

PinCodeScreen::PinCodeVerifier MainFlowCoordinator::pinCodeVerifier() const {
    return [&mainController = dataSource](const StoredPinCode& stored, std::string_view pin,
                                          PinCodeScreen::PinCheckCompletion answer) {
        mainController.pinCodeMatches(stored, pin, std::move(answer));
    };
}

void MainFlowCoordinator::coverWindow() {
    const auto pinCode = dataSource.pinCodeToUnlock();
    if (!pinCode) return;
    auto screen = std::make_shared<BiometryUnlockPinCodeViewController>(
        PinCodeScreen::UnlockConfiguration{*pinCode, localizedText("PinCode", "unlockTitle"), false},
        dataSource.availableBiometryType(), pinCodeVerifier(), *services_.mainQueue);
    screen->unlockDelegate = this;
    screen->delegate = this;
    windowLockScreen_ = screen;
    // The tab bar leaves the window with everything it presents and comes back whole.
    window.setRootViewController(std::move(screen));
}

void MainFlowCoordinator::uncoverWindow() {
    if (!windowLockScreen_) return;
    auto keepAlive = windowLockScreen_;
    windowLockScreen_.reset();
    window.setRootViewController(tabBarController_);
}

void MainFlowCoordinator::pinCodeScreenDidUnlock(PinCodeViewController& /*screen*/) {
    didUnlock();
    uncoverWindow();
}

void MainFlowCoordinator::pinCodeScreenDidAppear(PinCodeViewController& /*screen*/) {
    // The PIN was removed by other means meanwhile: nothing is left to unlock.
    if (!dataSource.pinCodeToUnlock()) uncoverWindow();
}

}  // namespace purso

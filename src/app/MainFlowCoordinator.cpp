#include "app/MainFlowCoordinator.h"

#include "app/AllDependencies.h"
#include "app/MainController.h"
#include "batch/BatchChangesFlowCoordinator.h"
#include "entry/IcuAmountStringFormatter.h"
#include "entry/screens/RecordFlowCoordinator.h"
#include "exchange/backups/BackupFlowCoordinator.h"
#include "exchange/export/ExportFlowCoordinator.h"
#include "journal/JournalFlowCoordinator.h"
#include "kit/Window.h"
#include "onboarding/OnboardingFlowCoordinator.h"
#include "others/HistoryViewController.h"
#include "others/OthersFlowCoordinator.h"
#include "protection/screens/LockScreen.h"
#include "reports/flow/ReportFlowCoordinator.h"
#include "settings/screens/SettingsViewController.h"
#include "text/LocalizedText.h"

namespace purso {

MainFlowCoordinator::MainFlowCoordinator(Window& window, MainController& mainController, PresentationServices services)
    : dataSource(mainController),
      actionDelegate(mainController),
      window(window),
      services_(std::move(services)),
      tabBarController_(std::make_shared<RootTabBarController>(*services_.mainQueue)) {
    unlockScreenFactory = lockScreenFactory(pinCodeVerifier(), *services_.mainQueue);
    tabBarController_->isHeld = [this](const ViewController& origin) { return isHeldWhileLocked(origin); };
    auto& gate = mainController.journalGate();
    lockObservation_ = gate.observeLock([this] { didLock(); });
    unlockObservation_ = gate.observeUnlock([this] { didUnlockEverywhere(); });
    window.setRootViewController(tabBarController_);
}

std::shared_ptr<LockableNavigationController> MainFlowCoordinator::makeLockableStack() {
    auto stack = std::make_shared<LockableNavigationController>();
    stack->lockDataSource = this;
    stack->lockActionDelegate = this;
    stack->unlockScreenFactory = unlockScreenFactory;
    lockableStacks_.push_back(stack);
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
    // Locked from the start: the locked tabs are covered before anything of theirs loads.
    if (dataSource.isLocked()) didLock();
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
    flows.backups = [this](std::shared_ptr<NavigationController> stack, OthersFlow::FlowFinished) {
        return std::shared_ptr<Coordinator>(std::make_shared<BackupFlowCoordinator>(
            std::move(stack), static_cast<BackupFlow::DataSource&>(dataSource),
            static_cast<BackupFlow::ActionDelegate&>(actionDelegate), services_,
            static_cast<BackupFlow::Delegate*>(this)));
    };
    flows.batchChanges = [this](std::shared_ptr<NavigationController> stack, OthersFlow::FlowFinished) {
        auto flow = std::make_shared<BatchChangesFlowCoordinator>(
            std::move(stack), static_cast<BatchChangesFlow::DataSource&>(dataSource),
            static_cast<BatchChangesFlow::ActionDelegate&>(actionDelegate), services_);
        flow->flowDelegate = this;
        return std::shared_ptr<Coordinator>(flow);
    };
    flows.additionalSettings = OthersFlowCoordinator::pushingScreen([this] {
        auto screen = std::make_shared<SettingsViewController>(std::make_shared<IcuAmountStringFormatter>());
        screen->dataSource = &dataSource;
        screen->delegate = &actionDelegate;
        return screen;
    });
    flows.history = OthersFlowCoordinator::pushingScreen([this] {
        return std::make_shared<HistoryViewController>(dataSource, services_, dataSource.dependencies.clock());
    });
    flows.onboarding = [queue = services_.mainQueue](OnboardingFlow::Input input, OnboardingFlow::Delegate& delegate) {
        return std::shared_ptr<Coordinator>(std::make_shared<OnboardingFlowCoordinator>(std::move(input), delegate, *queue));
    };
    auto& dependencies = dataSource.dependencies;
    OthersScreen::Services screenServices{dependencies.sharedMailComposer(), dependencies.sharedLinkOpener(),
                                          dependencies.deviceInfo()};
    screenServices.contacts = dependencies.contacts();
    auto flow = std::make_shared<OthersFlowCoordinator>(
        std::move(stack), static_cast<OthersFlow::DataSource&>(dataSource),
        static_cast<OthersFlow::ActionDelegate&>(actionDelegate), &dependencies.appRater(), services_.mainQueue,
        std::move(screenServices), std::move(flows));
    othersFlow_ = flow;
    return flow;
}

void MainFlowCoordinator::exportFlowDidFinish(Coordinator& flow) {
    if (auto others = othersFlow_.lock()) others->removeChild(flow);
}

void MainFlowCoordinator::backupFlowDidFinish(Coordinator& flow) {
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

BiometryCheck MainFlowCoordinator::authenticateWithBiometry(BiometryCompletion completion) {
    return actionDelegate.authenticateWithBiometry(std::move(completion));
}

void MainFlowCoordinator::didUnlock() { actionDelegate.didUnlock(); }

void MainFlowCoordinator::applicationDidEnterBackground() {
    lockingInBackground_ = true;
    actionDelegate.lock();
    lockingInBackground_ = false;
    if (dataSource.isLocked()) tabBarController_->setSelectedIndex(static_cast<int>(Tab::newRecord));
}

void MainFlowCoordinator::didLock() {
    auto keepAlive = tabBarController_;
    // A PIN just set on the others menu's password screen: the user is right there, so the
    // application stays open while that tab is in front (its export, backups and batch changes
    // keep working) and locks, every tab at once, as soon as the tab is left.
    auto* front = dynamic_cast<LockableNavigationController*>(tabBarController_->selectedViewController());
    if (!lockingInBackground_ && !lockingAsTabLeft_ && front && !front->isWithholding()) {
        dataSource.dependencies.lockerService().unlock();
        front->whenLeft = [this, alive = std::weak_ptr(tabBarController_)] {
            if (!alive.lock()) return;
            lockingAsTabLeft_ = true;
            actionDelegate.lock();
            lockingAsTabLeft_ = false;
        };
        return;
    }
    // Every locked tab covers itself now; then the covered tabs' questions leave the window.
    for (const auto& weak : lockableStacks_)
        if (auto stack = weak.lock()) {
            stack->whenLeft = nullptr;
            stack->lockNow();
        }
    tabBarController_->holdQuestions();
}

void MainFlowCoordinator::didUnlockEverywhere() {
    auto keepAlive = tabBarController_;
    // One PIN opens every tab, so that what resumes now finds its screens uncovered.
    for (const auto& weak : lockableStacks_)
        if (auto stack = weak.lock()) {
            stack->whenLeft = nullptr;
            stack->unlockNow();
        }
    tabBarController_->releaseQuestions();
}

bool MainFlowCoordinator::isHeldWhileLocked(const ViewController& origin) const {
    const auto& tabs = tabBarController_->viewControllers();
    const auto newRecord = static_cast<std::size_t>(Tab::newRecord);
    for (const ViewController* screen = &origin; screen;) {
        // The unlock screens' own questions (a wrong PIN) are how the lock is lifted.
        if (auto* stack = dynamic_cast<const LockableNavigationController*>(screen->presentingViewController());
            stack && stack->unlockScreen() == screen)
            return false;
        if (screen == tabBarController_.get()) return true;
        if (screen->parent() == tabBarController_.get()) {
            if (newRecord < tabs.size() && tabs[newRecord].get() == screen) return false;
            // Only a covered tab's questions wait; every lockable tab covers itself at the lock.
            const auto* stack = dynamic_cast<const LockableNavigationController*>(screen);
            return !stack || stack->isWithholding();
        }
        if (screen->parent()) screen = screen->parent();
        else if (auto* asker = screen->presentationOrigin(); asker && asker != screen) screen = asker;
        else screen = screen->presentingViewController();
    }
    // An asker that belongs to no tab any more: kept back, to be safe.
    return true;
}

PinCodeScreen::PinCodeVerifier MainFlowCoordinator::pinCodeVerifier() const {
    return [&mainController = dataSource](const StoredPinCode& stored, std::string_view pin,
                                          PinCodeScreen::PinCheckCompletion answer) {
        mainController.pinCodeMatches(stored, pin, std::move(answer));
    };
}

}  // namespace purso

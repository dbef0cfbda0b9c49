#include "app/AllDependencies.h"

#include "app/dialogues/ImportServiceDelegate.h"
#include "entry/ActualFormatAmountStringFormatterFactory.h"
#include "exchange/ExportImportDataConverterImplementation.h"
#include "exchange/ImportServiceImplementation.h"
#include "platform/DataFolder.h"
#include "platform/JsonFileUserDefaults.h"
#include "protection/LockerServiceImplementation.h"
#include "settings/ReviewsAdapter.h"
#include "settings/SettingsKeys.h"
#include "storage/MakeMainContext.h"

namespace purso {

AllDependencies::Ports AllDependencies::Ports::standard(std::shared_ptr<MainQueue> mainQueue) {
    const auto folder = dataFolderPath();
    if (!folder) throw FatalStartupError("Unable to resolve document directory");
    Ports ports;
    ports.dataFolder = *folder;
    ports.mainQueue = std::move(mainQueue);
    ports.backgroundQueue = std::make_shared<ThreadPoolQueue>();
    ports.clock = std::make_shared<SystemClock>();
    ports.userDefaults = std::make_shared<JsonFileUserDefaults>(*folder);
    ports.linkOpener = std::make_shared<XdgLinkOpener>();
    ports.storeReview = std::make_shared<DecliningStoreReview>();
    ports.makeImportService = standardImportService;
    return ports;
}

std::shared_ptr<ImportDelegate> AllDependencies::standardImportService(AllDependencies& dependencies) {
    return std::make_shared<ImportServiceDelegate>(std::make_unique<ImportServiceImplementation>(
        std::make_shared<ExportImportDataConverterImplementation>(), dependencies.storage(),
        dependencies.backgroundQueue(), dependencies.mainQueue()));
}

AllDependencies::AllDependencies(Ports ports) : ports_(std::move(ports)) {
    ports_.userDefaults->registerDefaults({{std::string(settingsKeys::kKeyShouldShowOnboarding), false}});
    storage_ = makeMainContext(ports_.dataFolder, *ports_.backgroundQueue);
    dateService_ = std::make_shared<DateServiceImplementation>(*ports_.clock);
    dayCounterService_ = std::make_shared<DayCounterServiceImplementation>();
    onboardingChecker_ = std::make_unique<OnboardingCheckerImplementation>(ports_.userDefaults);
    appRater_ = std::make_unique<ReviewsAdapter>(ports_.userDefaults, ports_.storeReview, ports_.linkOpener, ports_.clock);
    settingsStorage_ = std::make_unique<SettingsStorageImplementation>(ports_.userDefaults);
    pinCodeStorage_ = makePinCodeStorage(ports_.dataFolder, ports_.pinHashCost);
    amountFormatter_ = ActualFormatAmountStringFormatterFactory(ports_.userDefaults).make();
    periodFormatter_ = std::make_shared<PeriodStringFormatterImplementation>();
}

AllDependencies::~AllDependencies() {
    // Work on the background queue (an import writing through the store's bulk connection) uses
    // the services below: it ends before they go, never beside their destruction.
    if (ports_.backgroundQueue) ports_.backgroundQueue->waitForQueuedWork();
}

const DateIntervalService& AllDependencies::dateIntervalService() {
    if (!dateIntervalService_) dateIntervalService_ = std::make_unique<DateIntervalServiceImplementation>(*dateService_);
    return *dateIntervalService_;
}

LockerService& AllDependencies::lockerService() {
    if (!lockerService_) lockerService_ = std::make_unique<LockerServiceImplementation>(pinCodeStorage_);
    return *lockerService_;
}

ImportDelegate* AllDependencies::importService() {
    if (!importService_ && ports_.makeImportService) importService_ = ports_.makeImportService(*this);
    return importService_.get();
}

PresentationServices AllDependencies::presentationServices() const {
    return {ports_.mainQueue, amountFormatter_, periodFormatter_, dateService_, dayCounterService_};
}

}  // namespace purso

#include "app/AllDependencies.h"

#include <cstdlib>

#include "common/import/ImportServiceDelegate.h"
#include "entry/ActualFormatAmountStringFormatterFactory.h"
#include "exchange/CsvExportImportDataConverter.h"
#include "exchange/StoreImportService.h"
#include "platform/DataFolder.h"
#include "platform/JsonFileUserDefaults.h"
#include "platform/PrivateFiles.h"
#include "protection/PinLockerService.h"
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
    ports.mailComposer = std::make_shared<XdgEmailComposer>("xdg-email", std::filesystem::temp_directory_path(),
                                                            ports.mainQueue);
    ports.backgroundQueue = std::make_shared<ThreadPoolQueue>();
    ports.clock = std::make_shared<SystemClock>();
    ports.userDefaults = std::make_shared<JsonFileUserDefaults>(*folder);
    ports.linkOpener = std::make_shared<XdgLinkOpener>();
    ports.storeReview = std::make_shared<DecliningStoreReview>();
    ports.makeImportService = standardImportService;
    ports.deviceInfo = std::make_shared<HostDeviceInfo>();
    const auto backupFolder = backupFolderPath();
    ports.backupFolder = std::make_shared<DirectoryBackupFolder>(backupFolder);
    // A fresh install has no backup folder yet: the default one (in the data folder) is made
    // before the backup store first looks at it. A folder the user named is never made.
    ports.prepareBackupFolder = [backupFolder] {
        const char* named = std::getenv("PURSO_CLOUD_DIR");
        if (backupFolder && !(named && *named)) (void)ensurePrivateFolder(*backupFolder);
    };
    return ports;
}

std::shared_ptr<ImportDelegate> AllDependencies::standardImportService(AllDependencies& dependencies) {
    return std::make_shared<ImportServiceDelegate>(std::make_unique<StoreImportService>(
        std::make_shared<CsvExportImportDataConverter>(), dependencies.storage(),
        dependencies.backgroundQueue(), dependencies.mainQueue()));
}

AllDependencies::AllDependencies(Ports ports)
    : ports_(std::move(ports)), mainQueue_(std::make_shared<ClosableMainQueue>(ports_.mainQueue)) {
    ports_.userDefaults->registerDefaults({{std::string(settingsKeys::kKeyShouldShowOnboarding), false}});
    HistoryLimits history;
    if (const auto steps = ports_.userDefaults->integer(settingsKeys::kKeyHistorySteps); steps && *steps >= 1 && *steps <= 100000)
        history.steps = static_cast<int>(*steps);
    if (const auto days = ports_.userDefaults->integer(settingsKeys::kKeyHistoryDays); days && *days >= 1 && *days <= 3650)
        history.days = static_cast<int>(*days);
    const Clock* clock = ports_.clock.get();
    storage_ = makeMainContext(ports_.dataFolder, *ports_.backgroundQueue, history, [clock] { return clock->now(); });
    dateService_ = std::make_shared<ClockDateService>(*ports_.clock);
    dayCounterService_ = std::make_shared<CalendarDayCounterService>();
    onboardingChecker_ = std::make_unique<UserDefaultsOnboardingChecker>(ports_.userDefaults);
    appRater_ = std::make_unique<ReviewsAdapter>(ports_.userDefaults, ports_.storeReview, ports_.linkOpener, ports_.clock,
                                                 ReviewsAdapter::defaultBuildVersion(), ports_.contacts.writeReviewPage);
    settingsStorage_ = std::make_unique<UserDefaultsSettingsStorage>(ports_.userDefaults);
    pinCodeStorage_ = makePinCodeStorage(ports_.dataFolder, ports_.pinHashCost, ports_.clock);
    amountFormatter_ = ActualFormatAmountStringFormatterFactory(ports_.userDefaults).make();
    periodFormatter_ = std::make_shared<IcuPeriodStringFormatter>();
}

AllDependencies::~AllDependencies() {
    // Work on the background queue (an import writing through the store's bulk connection) uses
    // the services below: it ends before they go, never beside their destruction.
    if (ports_.backgroundQueue) ports_.backgroundQueue->waitForQueuedWork();
    // What they posted and the queue still holds finds them gone.
    mainQueue_->close();
    // They hold references into the services below.
    autobackupService_.reset();
    backupService_.reset();
    exportService_.reset();
}

const DateIntervalService& AllDependencies::dateIntervalService() {
    if (!dateIntervalService_) dateIntervalService_ = std::make_unique<CalendarDateIntervalService>(*dateService_);
    return *dateIntervalService_;
}

const std::shared_ptr<CsvExportService>& AllDependencies::exportService() {
    if (!exportService_)
        exportService_ = std::make_shared<CsvExportService>(
            std::make_shared<CsvExportImportDataConverter>(), *ports_.backgroundQueue, *mainQueue_);
    return exportService_;
}

BackupFolderService& AllDependencies::backupService() {
    if (!backupService_ && ports_.prepareBackupFolder) ports_.prepareBackupFolder();
    if (!backupService_)
        backupService_ = std::make_shared<BackupFolderService>(ports_.backupFolder, *ports_.backgroundQueue,
                                                                       *mainQueue_);
    return *backupService_;
}

const DatedBackupFilenameService& AllDependencies::backupFilenameService() {
    if (!backupFilenameService_)
        backupFilenameService_ = std::make_shared<DatedBackupFilenameService>(dateService_, ports_.deviceInfo);
    return *backupFilenameService_;
}

FolderAutobackupService& AllDependencies::autobackupService() {
    if (!autobackupService_) {
        backupService();
        backupFilenameService();
        autobackupService_ = std::make_unique<FolderAutobackupService>(
            FolderAutobackupService::Services{
                backupService_, backupFilenameService_, dateService_,
                // Not owned: the container keeps the settings storage for its whole life.
                std::shared_ptr<const BackupSettingsStorage>(std::shared_ptr<void>(), settingsStorage_.get()),
                storage_.get(), exportService()},
            *ports_.backgroundQueue, *mainQueue_);
    }
    return *autobackupService_;
}

LockerService& AllDependencies::lockerService() {
    if (!lockerService_) lockerService_ = std::make_unique<PinLockerService>(pinCodeStorage_);
    return *lockerService_;
}

ImportDelegate* AllDependencies::importService() {
    if (!importService_ && ports_.makeImportService) importService_ = ports_.makeImportService(*this);
    return importService_.get();
}

PresentationServices AllDependencies::presentationServices() const {
    return {mainQueue_, amountFormatter_, periodFormatter_, dateService_, dayCounterService_};
}

}  // namespace purso

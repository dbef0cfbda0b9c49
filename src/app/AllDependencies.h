#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "common/PresentationServices.h"
#include "common/import/ImportDelegate.h"
#include "exchange/BackupFolderService.h"
#include "exchange/CsvExportService.h"
#include "exchange/DatedBackupFilenameService.h"
#include "exchange/FolderAutobackupService.h"
#include "model/Clock.h"
#include "model/DateIntervalService.h"
#include "model/DateService.h"
#include "model/DayCounterService.h"
#include "onboarding/OnboardingChecker.h"
#include "others/OthersScreen.h"
#include "platform/BackgroundQueue.h"
#include "platform/BackupFolder.h"
#include "platform/DeviceInfo.h"
#include "platform/FileSaveDialog.h"
#include "platform/LinkOpener.h"
#include "platform/MailComposer.h"
#include "platform/MainQueue.h"
#include "platform/StoreReview.h"
#include "platform/UserDefaults.h"
#include "protection/BiometricAuthService.h"
#include "protection/CredentialPinCodeStorage.h"
#include "protection/LockerService.h"
#include "reports/StatsService.h"
#include "settings/AppRater.h"
#include "settings/UserDefaultsSettingsStorage.h"
#include "storage/SqliteStore.h"

namespace purso {

// The service container: one for the life of the process. It makes every service once, the
// eager ones in its constructor (the store is opened there) and the lazy ones on first use,
// after which the same instance answers every time. Everything else gets its services from
// here, directly or through the main controller.
class AllDependencies {
public:
    // The platform implementations the container is built on; tests pass fakes.
    struct Ports {
        std::filesystem::path dataFolder;
        std::shared_ptr<MainQueue> mainQueue;
        std::shared_ptr<BackgroundQueue> backgroundQueue;
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<UserDefaults> userDefaults;
        std::shared_ptr<LinkOpener> linkOpener;
        std::shared_ptr<StoreReview> storeReview;
        // Makes the import service on first use. Without it there is no import.
        std::function<std::shared_ptr<ImportDelegate>(AllDependencies&)> makeImportService;
        // The biometric check beside the PIN; nothing where the machine offers none.
        std::shared_ptr<BiometricAuthService> biometricAuthService;
        // What making and checking a PIN's verifier costs; tests choose the cheapest.
        PinHashCost pinHashCost = PinHashCost::interactive();
        std::shared_ptr<MailComposer> mailComposer;
        std::shared_ptr<const DeviceInfo> deviceInfo;
        // The synced backup folder.
        std::shared_ptr<BackupFolder> backupFolder;
        // Run before the backup store is first used.
        std::function<void()> prepareBackupFolder;
        // Where "Save as" asks the user for a file; nothing where no window can ask.
        std::shared_ptr<FileSaveDialog> fileSaveDialog;
        // Support mail's address, the help, community and review pages: the build's by default.
        OthersScreen::Contacts contacts = OthersScreen::Contacts::standard();

        // The Linux ports over the user's data folder, with the front end's main queue. Throws
        // FatalStartupError when no data folder can be named.
        static Ports standard(std::shared_ptr<MainQueue> mainQueue);
    };

    // The exchange file import over the container's store and queues.
    static std::shared_ptr<ImportDelegate> standardImportService(AllDependencies& dependencies);

    // Opens the store: throws FatalStartupError when it cannot be used.
    explicit AllDependencies(Ports ports);
    AllDependencies(const AllDependencies&) = delete;
    AllDependencies& operator=(const AllDependencies&) = delete;
    ~AllDependencies();

    const std::filesystem::path& dataFolder() const { return ports_.dataFolder; }
    // The main queue of everything the container makes: work posted through it is dropped once
    // the container has gone.
    MainQueue& mainQueue() const { return *mainQueue_; }
    // For work that may outlive its caller and posts its answer later.
    std::shared_ptr<MainQueue> sharedMainQueue() const { return mainQueue_; }
    BackgroundQueue& backgroundQueue() const { return *ports_.backgroundQueue; }
    const Clock& clock() const { return *ports_.clock; }
    UserDefaults& userDefaults() const { return *ports_.userDefaults; }
    LinkOpener& linkOpener() const { return *ports_.linkOpener; }

    SqliteStore& storage() const { return *storage_; }
    const DateService& dateService() const { return *dateService_; }
    const DateIntervalService& dateIntervalService();
    const DayCounterService& dayCounterService() const { return *dayCounterService_; }
    // The statistics of every report: one stateless service behind its four interfaces.
    const StatsService& statsService() const { return statsService_; }
    // Nothing while no import service is provided.
    ImportDelegate* importService();
    OnboardingChecker& onboardingChecker() const { return *onboardingChecker_; }
    AppRater& appRater() const { return *appRater_; }
    UserDefaultsSettingsStorage& settingsStorage() const { return *settingsStorage_; }
    // The exchange services over the store and the queues, made on first use.
    const std::shared_ptr<CsvExportService>& exportService();
    BackupFolderService& backupService();
    const DatedBackupFilenameService& backupFilenameService();
    FolderAutobackupService& autobackupService();
    MailComposer& mailComposer() const { return *ports_.mailComposer; }
    std::shared_ptr<MailComposer> sharedMailComposer() const { return ports_.mailComposer; }
    std::shared_ptr<const DeviceInfo> deviceInfo() const { return ports_.deviceInfo; }
    std::shared_ptr<LinkOpener> sharedLinkOpener() const { return ports_.linkOpener; }
    // Nothing where no window can ask.
    FileSaveDialog* fileSaveDialog() const { return ports_.fileSaveDialog.get(); }
    const OthersScreen::Contacts& contacts() const { return ports_.contacts; }

    // The PIN's verifier in the data folder's credential file.
    PinCodeStorage& pinCodeStorage() const { return *pinCodeStorage_; }
    // The application's lock, made on first use.
    LockerService& lockerService();
    // Nothing where the machine offers no biometric check.
    BiometricAuthService* biometricAuthService() const { return ports_.biometricAuthService.get(); }

    // The formatters, date service and main queue that flows hand to their screens.
    PresentationServices presentationServices() const;

private:
    Ports ports_;
    std::shared_ptr<ClosableMainQueue> mainQueue_;
    std::unique_ptr<SqliteStore> storage_;
    std::shared_ptr<const DateService> dateService_;
    std::unique_ptr<DateIntervalService> dateIntervalService_;
    std::shared_ptr<const DayCounterService> dayCounterService_;
    StatsService statsService_;
    std::shared_ptr<ImportDelegate> importService_;
    std::unique_ptr<OnboardingChecker> onboardingChecker_;
    std::unique_ptr<AppRater> appRater_;
    std::unique_ptr<UserDefaultsSettingsStorage> settingsStorage_;
    std::shared_ptr<CredentialPinCodeStorage> pinCodeStorage_;
    std::shared_ptr<CsvExportService> exportService_;
    std::shared_ptr<BackupFolderService> backupService_;
    std::shared_ptr<DatedBackupFilenameService> backupFilenameService_;
    std::unique_ptr<FolderAutobackupService> autobackupService_;
    std::unique_ptr<LockerService> lockerService_;
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter_;
    std::shared_ptr<const PeriodStringFormatter> periodFormatter_;
};

}  // namespace purso

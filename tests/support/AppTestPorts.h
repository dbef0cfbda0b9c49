#pragma once

#include <filesystem>
#include <memory>

#include "app/AllDependencies.h"
#include "support/FakeClock.h"
#include "support/FakeDeviceInfo.h"
#include "support/FakeFileSaveDialog.h"
#include "support/FakeImportService.h"
#include "support/FakeLinkOpener.h"
#include "support/FakeMailComposer.h"
#include "support/FakeStoreReview.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualMainQueue.h"
#include "support/ManualQueue.h"

namespace purso::testing {

// Fakes for every port of the service container, kept by the test to drive them: queues it
// drains, a clock it sets, user defaults it reads, an import it answers.
struct AppTestPorts {
    std::shared_ptr<ManualMainQueue> mainQueue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<ManualQueue> backgroundQueue = std::make_shared<ManualQueue>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<UserDefaults> userDefaults = std::make_shared<InMemoryUserDefaults>();
    std::shared_ptr<FakeLinkOpener> linkOpener = std::make_shared<FakeLinkOpener>();
    std::shared_ptr<FakeStoreReview> storeReview = std::make_shared<FakeStoreReview>();
    std::shared_ptr<FakeImportService> importService = std::make_shared<FakeImportService>();
    std::shared_ptr<FakeMailComposer> mailComposer = std::make_shared<FakeMailComposer>();
    std::shared_ptr<FakeDeviceInfo> deviceInfo = std::make_shared<FakeDeviceInfo>();
    std::shared_ptr<FakeFileSaveDialog> fileSaveDialog = std::make_shared<FakeFileSaveDialog>();
    // None by default: the machine offers no biometric check.
    std::shared_ptr<BiometricAuthService> biometricAuthService;
    // Every row of the More tab has somewhere to lead.
    OthersScreen::Contacts contacts{"support@example.org", "https://example.org/faq", "https://example.org/community",
                                    "https://example.org/review"};
    int importServicesMade = 0;

    AllDependencies::Ports ports(const std::filesystem::path& dataFolder) {
        AllDependencies::Ports ports;
        ports.dataFolder = dataFolder;
        ports.mainQueue = mainQueue;
        ports.backgroundQueue = backgroundQueue;
        ports.clock = clock;
        ports.userDefaults = userDefaults;
        ports.linkOpener = linkOpener;
        ports.storeReview = storeReview;
        ports.biometricAuthService = biometricAuthService;
        ports.pinHashCost = PinHashCost::cheapest();
        ports.mailComposer = mailComposer;
        ports.deviceInfo = deviceInfo;
        ports.fileSaveDialog = fileSaveDialog;
        ports.contacts = contacts;
        // The backup folder, in the data folder.
        std::filesystem::create_directories(dataFolder / "backups");
        ports.backupFolder = std::make_shared<DirectoryBackupFolder>(dataFolder / "backups");
        ports.makeImportService = [this](AllDependencies&) {
            ++importServicesMade;
            return importService;
        };
        return ports;
    }

    // Runs background work and what it posts to the main queue until both are idle.
    void settle() {
        while (backgroundQueue->drain() + mainQueue->drain() > 0) {
        }
    }
};

}  // namespace purso::testing

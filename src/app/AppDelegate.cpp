#include "app/AppDelegate.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "app/AppCoordinator.h"
#include "app/JournalUndo.h"
#include "app/MainController.h"
#include "app/MainFlowCoordinator.h"
#include "common/import/CanImportRecords.h"
#include "exchange/backups/AutomaticBackupRunner.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "platform/DataFolderFiles.h"
#include "platform/RegularFile.h"

namespace purso {

namespace {

// The bytes of a file handed over for import: only a regular file (a pipe or a device under
// the name never hangs the window), and never one of the data folder's own files, which are not
// exchange files and are not to be opened beside the store (a descriptor of the journal closed
// here would drop the store's locks on it).
std::optional<std::string> fileBytes(const std::filesystem::path& dataFolder, const std::filesystem::path& file) {
    if (isOwnDataFile(dataFolder, file)) {
        std::fprintf(stderr, "purso: %s is one of Purso's own files, not an exchange file; it was not imported\n",
                     file.c_str());
        return std::nullopt;
    }
    auto contents = readRegularFile(file, SIZE_MAX);
    if (!contents) return std::nullopt;
    return std::move(contents->bytes);
}

}  // namespace

AppDelegate::AppDelegate(AllDependencies::Ports ports)
    : allDependencies_(std::make_unique<AllDependencies>(std::move(ports))) {}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::didFinishLaunching() {
    if (window_) return true;
    window_ = std::make_unique<Window>();
    window_->makeKeyAndVisible();
    mainController_ = std::make_unique<MainController>(*allDependencies_);
    // Files handed over while the application was locked are offered once it is unlocked,
    // after the unlock screen has gone.
    unlockObservation_ = mainController_->journalGate().observeUnlock([this, alive = std::weak_ptr<int>(lifetime_)] {
        allDependencies_->mainQueue().async([this, alive] {
            if (alive.lock()) openPendingFiles();
        });
    });
    // With a PIN set, the application starts locked: the locked tabs ask for it first.
    mainController_->lock();
    runAutomaticBackup();
    appCoordinator_ = std::make_shared<AppCoordinator>(*window_, *mainController_, allDependencies_->onboardingChecker(),
                                                       allDependencies_->presentationServices());
    appCoordinator_->start();
    journalUndo_ = std::make_shared<JournalUndo>(*mainController_, *window_,
                                                 allDependencies_->presentationServices().amountFormatter,
                                                 allDependencies_->sharedMainQueue());
    journalUndo_->start();
    return true;
}

bool AppDelegate::openFile(const std::filesystem::path& file) {
    if (!window_) return true;
    // Nothing reaches the journal while it is locked: the file waits for the PIN.
    if (mainController_->isLocked()) {
        pendingFiles_.push_back(file);
        return true;
    }
    auto bytes = fileBytes(allDependencies_->dataFolder(), file);
    if (!bytes) return true;
    auto* root = window_->rootViewController();
    auto* screen = dynamic_cast<CanImportRecords*>(root);
    if (!screen) return true;
    if (!allDependencies_->importService()) return true;
    auto keepAlive = root->shared_from_this();
    // Through the main controller, which lets no import reach a locked journal.
    screen->importDelegate = mainController_.get();
    screen->importRecords(std::move(*bytes), file.filename().string());
    return true;
}

void AppDelegate::didEnterBackground() {
    if (!window_ || !mainController_) return;
    if (auto* mainFlow = appCoordinator_ ? appCoordinator_->mainFlow() : nullptr)
        mainFlow->applicationDidEnterBackground();
    else
        mainController_->lock();
}

void AppDelegate::openPendingFiles() {
    if (!mainController_ || mainController_->isLocked()) return;
    auto files = std::move(pendingFiles_);
    pendingFiles_.clear();
    for (const auto& file : files) openFile(file);
}

void AppDelegate::willEnterForeground() {
    if (window_) runAutomaticBackup();
}

void AppDelegate::runAutomaticBackup() {
    // The run decides whether a backup is due; its failures are written to the error output.
    AutomaticBackupRunner(allDependencies_->autobackupService()).run();
}

}  // namespace purso

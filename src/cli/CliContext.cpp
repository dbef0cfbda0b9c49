#include "cli/CliContext.h"

#include <cstdlib>
#include <filesystem>

#include "exchange/ExportImportDataConverterImplementation.h"
#include "platform/CloudDocumentContainer.h"
#include "platform/DataFolder.h"
#include "platform/DeviceInfo.h"
#include "platform/PrivateFiles.h"

namespace purso::cli {

CliContext::CliContext() : queue_(std::make_shared<DrainedMainQueue>()) {
    dependencies_ = std::make_unique<AllDependencies>(AllDependencies::Ports::standard(queue_));
    controller_ = std::make_unique<MainController>(*dependencies_);
    presentation_ = dependencies_->presentationServices();
    auto& background = dependencies_->backgroundQueue();
    exportService_ = std::make_shared<ExportServiceImplementation>(
        std::make_shared<ExportImportDataConverterImplementation>(), background, *queue_);
    iCloudService_ = std::make_shared<ICloudServiceImplementation>(
        std::make_shared<FolderCloudDocumentContainer>(cloudFolderPath()), background, *queue_);
    backupFilenames_ = std::make_shared<BackupFilenameServiceImplementation>(presentation_.dateService,
                                                                             std::make_shared<HostDeviceInfo>());
    autobackup_ = std::make_unique<AutobackupServiceImplementation>(
        AutobackupServiceImplementation::Services{
            iCloudService_, backupFilenames_, presentation_.dateService,
            // Not owned: the container keeps the settings storage for the life of the context.
            std::shared_ptr<const ICloudSettingsStorage>(std::shared_ptr<void>(), &dependencies_->settingsStorage()),
            &dependencies_->storage(), exportService_},
        background, *queue_);
}

void CliContext::ensureDefaultCloudFolder() {
    if (const char* named = std::getenv("PURSO_CLOUD_DIR"); named && *named) return;
    const auto folder = cloudFolderPath();
    if (!folder) return;
    // A failure shows in the backup command's own message.
    (void)ensurePrivateFolder(*folder);
}

// The services above hold references into the container, so they go first.
CliContext::~CliContext() {
    autobackup_.reset();
    iCloudService_.reset();
    exportService_.reset();
}

}  // namespace purso::cli

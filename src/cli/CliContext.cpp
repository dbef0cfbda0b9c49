#include "cli/CliContext.h"

#include <cstdlib>
#include <filesystem>

#include "exchange/CsvExportImportDataConverter.h"
#include "platform/BackupFolder.h"
#include "platform/DataFolder.h"
#include "platform/DeviceInfo.h"
#include "platform/PrivateFiles.h"

namespace purso::cli {

CliContext::CliContext() : queue_(std::make_shared<DrainedMainQueue>()) {
    dependencies_ = std::make_unique<AllDependencies>(AllDependencies::Ports::standard(queue_));
    controller_ = std::make_unique<MainController>(*dependencies_);
    presentation_ = dependencies_->presentationServices();
}

void CliContext::ensureDefaultBackupFolder() {
    if (const char* named = std::getenv("PURSO_CLOUD_DIR"); named && *named) return;
    const auto folder = backupFolderPath();
    if (!folder) return;
    // A failure shows in the backup command's own message.
    (void)ensurePrivateFolder(*folder);
}

CliContext::~CliContext() = default;

}  // namespace purso::cli

#pragma once

#include <memory>

#include "app/AllDependencies.h"
#include "app/MainController.h"
#include "cli/DrainedMainQueue.h"
#include "exchange/BackupFolderService.h"
#include "exchange/CsvExportService.h"
#include "exchange/DatedBackupFilenameService.h"
#include "exchange/FolderAutobackupService.h"
#include "reports/StatsService.h"

namespace purso::cli {

// The application as a command sees it: the window's service container and main controller on
// the user's data folder. Opening it opens the store (FatalStartupError when it cannot).
class CliContext {
public:
    CliContext();
    CliContext(const CliContext&) = delete;
    CliContext& operator=(const CliContext&) = delete;
    ~CliContext();

    DrainedMainQueue& queue() { return *queue_; }
    AllDependencies& dependencies() { return *dependencies_; }
    MainController& controller() { return *controller_; }
    const StatsService& stats() const { return stats_; }
    const ActualFormatAmountStringFormatter& amounts() const { return *presentation_.amountFormatter; }
    const PeriodStringFormatter& periods() const { return *presentation_.periodFormatter; }

    std::shared_ptr<CsvExportService> exportService() { return dependencies_->exportService(); }
    BackupFolderService& backupService() { return dependencies_->backupService(); }
    const BackupFilenameService& backupFilenames() const { return dependencies_->backupFilenameService(); }
    FolderAutobackupService& autobackup() { return dependencies_->autobackupService(); }
    // A fresh install has no backup folder yet: the default one (in the data folder) is made
    // before the backup store first looks at it. A folder the user named is never made.
    void ensureDefaultBackupFolder();

private:
    std::shared_ptr<DrainedMainQueue> queue_;
    std::unique_ptr<AllDependencies> dependencies_;
    std::unique_ptr<MainController> controller_;
    PresentationServices presentation_;
    StatsService stats_;
};

}  // namespace purso::cli

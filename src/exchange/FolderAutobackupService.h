#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/AutobackupService.h"
#include "exchange/BackupService.h"
#include "settings/BackupSettingsStorage.h"

namespace purso {

class BackgroundQueue;
class BackupFilenameService;
class DateService;
class ExportService;
class BackupService;
class MainQueue;
class RecordFetchService;

// Writes a backup of all entries to the backup folder while backups are on, at most once
// per chosen interval, and keeps only the newest automatic backups of this device. There is no
// timer: each run decides from the names in the folder. Silent: failures end the run and the
// next trigger tries again; only deletions are written to the standard output.
// Everything it holds must outlive the work posted to the queues.
class FolderAutobackupService final : public AutobackupService {
public:
    struct Services {
        std::shared_ptr<BackupService> backupService;
        std::shared_ptr<const BackupFilenameService> backupFilenameService;
        std::shared_ptr<const DateService> dateService;
        std::shared_ptr<const BackupSettingsStorage> backupSettingsStorage;
        RecordFetchService* recordFetchService = nullptr;
        std::shared_ptr<ExportService> exportService;
    };

    FolderAutobackupService(Services services, BackgroundQueue& background, MainQueue& main)
        : services_(std::move(services)), background_(background), main_(main) {}

    void performAutobackupIfNeeded() override;
    void performAutobackup(std::function<void(AutobackupOutcome)> completion) override;

    bool isInProgress() const { return inProgress_.load(); }

    // Seconds between automatic backups.
    static double interval(AutoBackupFrequency frequency);

private:
    // Listing, pruning and the due test, on the background queue.
    void run();
    void backUpAllRecords();
    void fetchAndSave();
    // Ends the run: clears the flag, then tells the caller (on the main queue).
    void finish(AutobackupOutcome outcome);

    Services services_;
    BackgroundQueue& background_;
    MainQueue& main_;
    std::atomic<bool> inProgress_{false};
    // The current run's caller; set and read only by the run that holds inProgress_.
    std::function<void(AutobackupOutcome)> completion_;
    std::vector<std::pair<std::string, bool>> pruned_;
};

}  // namespace purso

#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/AutobackupService.h"
#include "exchange/ICloudService.h"
#include "settings/ICloudSettingsStorage.h"

namespace purso {

class BackgroundQueue;
class BackupFilenameService;
class DateService;
class ExportService;
class ICloudService;
class MainQueue;
class RecordFetchService;

// How one run ended, for a caller that reports it (the command line).
struct AutobackupOutcome {
    enum class Kind {
        disabled,     // cloud backups are off
        notDue,       // the newest automatic backup of this device is recent enough
        emptyJournal, // due, but there is nothing to back up
        written,      // `written` names the new backup
        failed,       // `failedStep` failed; `cloudError` says why when the cloud folder failed
        busy,         // another run is under way
    };
    enum class Step { listing, fetch, export_, save };

    Kind kind = Kind::notDue;
    std::string written;
    Step failedStep = Step::listing;
    std::optional<ICloudServiceError> cloudError;
    std::vector<std::pair<std::string, bool>> pruned;  // each old backup deleted, and whether it went
};

// Writes a backup of all entries to the cloud folder while cloud backups are on, at most once
// per chosen interval, and keeps only the newest automatic backups of this device. There is no
// timer: each run decides from the names in the folder. Silent: failures end the run and the
// next trigger tries again; only deletions are written to the standard output.
// Everything it holds must outlive the work posted to the queues.
class AutobackupServiceImplementation final : public AutobackupService {
public:
    struct Services {
        std::shared_ptr<ICloudService> iCloudService;
        std::shared_ptr<const BackupFilenameService> backupFilenameService;
        std::shared_ptr<const DateService> dateService;
        std::shared_ptr<const ICloudSettingsStorage> iCloudSettingsStorage;
        RecordFetchService* recordFetchService = nullptr;
        std::shared_ptr<ExportService> exportService;
    };

    AutobackupServiceImplementation(Services services, BackgroundQueue& background, MainQueue& main)
        : services_(std::move(services)), background_(background), main_(main) {}

    void performAutobackupIfNeeded() override;
    // The same run, telling `completion` on the main queue how it ended instead of writing the
    // deletions to the standard output.
    void performAutobackup(std::function<void(AutobackupOutcome)> completion);

    bool isInProgress() const { return inProgress_.load(); }

    // Seconds between automatic backups.
    static double interval(ICloudAutoBackupFrequency frequency);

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

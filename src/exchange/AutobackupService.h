#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/BackupService.h"

namespace purso {

// How one run of the automatic backup ended, for a caller that reports it.
struct AutobackupOutcome {
    enum class Kind {
        disabled,     // backups are off
        notDue,       // the newest automatic backup of this device is recent enough
        emptyJournal, // due, but there is nothing to back up
        written,      // `written` names the new backup
        failed,       // `failedStep` failed; `folderError` says why when the backup folder failed
        busy,         // another run is under way
    };
    enum class Step { listing, fetch, export_, save };

    Kind kind = Kind::failed;
    std::string written;
    Step failedStep = Step::listing;
    std::optional<BackupServiceError> folderError;
    std::vector<std::pair<std::string, bool>> pruned;  // each old backup deleted, and whether it went
};

class AutobackupService {
public:
    virtual ~AutobackupService() = default;
    // Starts one run in the background and returns at once; does nothing while a run is under
    // way. Called at start-up and whenever the application comes back to the foreground.
    virtual void performAutobackupIfNeeded() = 0;
    // The same run, telling `completion` on the main queue how it ended instead of writing the
    // deletions to the standard output.
    virtual void performAutobackup(std::function<void(AutobackupOutcome)> completion) = 0;
};

}  // namespace purso

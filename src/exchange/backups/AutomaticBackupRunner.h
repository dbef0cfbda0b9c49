#pragma once

#include <functional>
#include <string>

#include "exchange/AutobackupService.h"

namespace purso {

// How a run of the automatic backup went, as the window learns it.
struct AutomaticBackupReport {
    AutobackupOutcome outcome;
    // Why the run failed, for the user; empty when it did not fail.
    std::string reason;

    // The run failed, or an old automatic backup it meant to delete is still there.
    bool failed() const { return !reason.empty(); }
};

// What the window does at start-up and each time it comes back from the background: one run of
// the automatic backup. The run decides on its own whether a backup is due (nothing at all while
// backups are off; a trigger during a run does nothing); the listing, the pruning and the
// due test happen off the main thread and the report comes on the main queue. A failure is never
// dropped: it is written to the standard error with its reason and reported as failed. Old
// backups that were pruned are written to the standard output, one name and "true" or "false"
// (whether it went) per line.
class AutomaticBackupRunner {
public:
    using Answer = std::function<void(const AutomaticBackupReport&)>;

    // The service must outlive the runs started; `answer` may be empty.
    explicit AutomaticBackupRunner(AutobackupService& service, Answer answer = {})
        : service_(service), answer_(std::move(answer)) {}

    void run();

private:
    AutobackupService& service_;
    Answer answer_;
};

}  // namespace purso

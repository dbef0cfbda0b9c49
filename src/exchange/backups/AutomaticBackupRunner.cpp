#include "exchange/backups/AutomaticBackupRunner.h"

#include <cstdio>

#include "exchange/backups/BackupFailureText.h"

namespace purso {

void AutomaticBackupRunner::run() {
    service_.performAutobackup([answer = answer_](AutobackupOutcome outcome) {
        for (const auto& [name, removed] : outcome.pruned)
            std::printf("%s\n%s\n", name.c_str(), removed ? "true" : "false");
        std::fflush(stdout);
        AutomaticBackupReport report{std::move(outcome), {}};
        report.reason = backupFailureReason(report.outcome);
        if (report.failed())
            std::fprintf(stderr, "purso: the automatic backup failed: %s\n", report.reason.c_str());
        if (answer) answer(report);
    });
}

}  // namespace purso

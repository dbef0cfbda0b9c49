#pragma once

#include <string>

#include "exchange/BackupService.h"
#include "exchange/ExportPipeline.h"
#include "exchange/FolderAutobackupService.h"

namespace purso {

// Why a backup operation failed, as one sentence the user can act on (table "ICloud").
std::string backupFailureReason(BackupServiceError error);
std::string backupFailureReason(ExportPipeline::Failure failure);
// Why an automatic backup run failed, or else why it left an old backup it meant to delete;
// empty for a run without a failure.
std::string backupFailureReason(const AutobackupOutcome& outcome);

}  // namespace purso

#include "exchange/backups/BackupFailureText.h"

#include "text/LocalizedText.h"

namespace purso {

std::string backupFailureReason(BackupServiceError error) {
    switch (error) {
        case BackupServiceError::noDocumentsURL: return localizedText("ICloud", "reasonFolderMissing");
        case BackupServiceError::noEnumerator: return localizedText("ICloud", "reasonFolderUnreadable");
        case BackupServiceError::documentOpenFailed:
        case BackupServiceError::unexpectedDocumentState:
            return localizedText("ICloud", "reasonUnreadableBackup");
        case BackupServiceError::folderUnavailable: return localizedText("ICloud", "reasonNoAccess");
        case BackupServiceError::noFile: return localizedText("ICloud", "reasonNoFile");
        case BackupServiceError::documentSaveFailed: return localizedText("ICloud", "reasonNotWritten");
        case BackupServiceError::unknown: break;
    }
    return localizedText("ICloud", "reasonUnknown");
}

std::string backupFailureReason(ExportPipeline::Failure failure) {
    switch (failure) {
        case ExportPipeline::Failure::noRecords: return localizedText("ICloud", "reasonNoEntries");
        case ExportPipeline::Failure::queryFailed: return localizedText("ICloud", "reasonJournalUnreadable");
        case ExportPipeline::Failure::conversionToDataFailed:
            return localizedText("ICloud", "reasonInvalidText");
    }
    return localizedText("ICloud", "reasonUnknown");
}

std::string backupFailureReason(const AutobackupOutcome& outcome) {
    if (outcome.kind != AutobackupOutcome::Kind::failed) {
        for (const auto& [name, removed] : outcome.pruned)
            if (!removed) return localizedText("ICloud", "reasonNotDeleted");
        return {};
    }
    if (outcome.folderError) return backupFailureReason(*outcome.folderError);
    switch (outcome.failedStep) {
        case AutobackupOutcome::Step::listing: return backupFailureReason(BackupServiceError::noEnumerator);
        case AutobackupOutcome::Step::fetch: return backupFailureReason(ExportPipeline::Failure::queryFailed);
        case AutobackupOutcome::Step::export_:
            return backupFailureReason(ExportPipeline::Failure::conversionToDataFailed);
        case AutobackupOutcome::Step::save:
            return backupFailureReason(BackupServiceError::documentSaveFailed);
    }
    return localizedText("ICloud", "reasonUnknown");
}

}  // namespace purso

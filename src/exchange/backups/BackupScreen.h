#pragma once

#include <functional>
#include <string>
#include <vector>

#include "exchange/BackupService.h"
#include "exchange/ExportPipeline.h"
#include "settings/BackupSettingsStorage.h"
#include "storage/RecordFetchPredicate.h"

namespace purso {
class BackupFilenameService;
}

// The backup screen: the backup settings, the backups in the backup folder and what can be
// done with them. Every completion runs once, on the main thread: inside the call or later from
// the main queue.
namespace purso::BackupScreen {

class DataSource {
public:
    using ListCompletion = std::function<void(BackupService::Result<std::vector<std::string>>)>;

    virtual ~DataSource() = default;
    // The settings, read at each call.
    virtual bool isBackupSyncEnabled() = 0;
    virtual AutoBackupFrequency autobackupFrequency() = 0;
    // The names of everything in the backup folder, as the backup store lists them.
    virtual void listBackupFiles(ListCompletion completion) = 0;
    // What a backup's name says of it, and the name a new backup gets.
    virtual const BackupFilenameService& backupFilenameService() = 0;
};

// The changes the screen asks for: the settings, making, reading and deleting backups.
class Delegate {
public:
    using ReadCompletion = std::function<void(BackupService::Result<std::string>)>;
    using Done = std::function<void(BackupService::Result<void>)>;

    virtual ~Delegate() = default;
    // Sync: stores its inverse. Frequency: stores the next one of the cycle.
    virtual void toggleBackupSetting(BackupSettingItem item) = 0;
    // The exchange file of the entries the predicate selects (the backup asks for all of them);
    // progress reports the fraction done.
    virtual void exportRecords(const RecordFetchPredicate& predicate, ExportPipeline::Progress progress,
                               ExportPipeline::Completion completion) = 0;
    // The backup store's operations.
    virtual void saveBackupFile(std::string data, std::string filename, Done completion) = 0;
    virtual void readBackupFile(std::string filename, ReadCompletion completion) = 0;
    virtual void deleteBackupFile(std::string filename, Done completion) = 0;
};

}  // namespace purso::BackupScreen

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/BackupFile.h"
#include "kit/GenericDataSource.h"
#include "settings/BackupSettingsStorage.h"

namespace purso {

class BackupFilenameService;
class PeriodStringFormatter;

// A row of the backup screen: the sync switch, the automatic backup's frequency, "back up now",
// or one backup (`backup` holds it).
struct BackupItem {
    enum class Kind { backup, syncEnabled, autobackupFrequency, backupNow };

    Kind kind = Kind::syncEnabled;
    std::optional<BackupFile> backup;

    static BackupItem of(BackupFile backup) { return {Kind::backup, std::move(backup)}; }
    static BackupItem of(Kind kind) { return {kind, std::nullopt}; }
    friend bool operator==(const BackupItem&, const BackupItem&) = default;
};

// The backup screen's rows. The sync switch always; while backups are on, also the
// frequency, "back up now" and the section of backups (present even when empty), each in a
// section of its own without a title. The sections are made anew whenever a field changes.
//
// Rows: the switch "OthersFlow"/"iCloud" with "Settings"/"on" or "off" and the switch itself;
// the frequency "ICloud"/"autobackupFrequency" with the frequency's text; "ICloud"/"backupNow";
// a backup by its date (long style, GMT: the name's wall-clock time), then its device and its
// count of entries, with "ICloud"/"autobackup" when the automatic backup made it. Only backups
// can be deleted.
class BackupDataSource final : public GenericDataSource<BackupItem> {
public:
    // Where the backups' section is while backups are on.
    static constexpr int kBackupsSection = 3;

    BackupDataSource(bool isSyncEnabled, AutoBackupFrequency autobackupFrequency,
                     std::vector<BackupFile> backups, std::shared_ptr<const PeriodStringFormatter> dates);
    // The cells are made by this very object.
    BackupDataSource(const BackupDataSource&) = delete;
    BackupDataSource& operator=(const BackupDataSource&) = delete;

    bool isSyncEnabled() const { return isSyncEnabled_; }
    AutoBackupFrequency autobackupFrequency() const { return autobackupFrequency_; }
    const std::vector<BackupFile>& backups() const { return backups_; }

    void setSyncEnabled(bool value);
    void setAutobackupFrequency(AutoBackupFrequency value);
    // Kept newest first, whatever order they come in.
    void setBackups(std::vector<BackupFile> backups);
    // Takes the backup of that name out; its row, or nothing when no row shows it.
    std::optional<IndexPath> removeBackup(const std::string& filename);

    // The backups among a folder's names: those whose names read as backup names, newest first
    // (names of equal dates keep the folder's order).
    static std::vector<BackupFile> readBackups(const std::vector<std::string>& names,
                                                 const BackupFilenameService& filenames);

    // A backup's date as its row shows it.
    std::string dateText(TimeStamp date) const;
    // The text of a frequency.
    static std::string frequencyText(AutoBackupFrequency frequency);

private:
    void rebuild();
    Cell makeCell(const BackupItem& item) const;

    bool isSyncEnabled_;
    AutoBackupFrequency autobackupFrequency_;
    std::vector<BackupFile> backups_;
    std::shared_ptr<const PeriodStringFormatter> dates_;
};

}  // namespace purso

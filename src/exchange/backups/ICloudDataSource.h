#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ICloudBackup.h"
#include "kit/GenericDataSource.h"
#include "settings/ICloudSettingsStorage.h"

namespace purso {

class BackupFilenameService;
class PeriodStringFormatter;

// A row of the backup screen: the sync switch, the automatic backup's frequency, "back up now",
// or one backup (`backup` holds it).
struct ICloudItem {
    enum class Kind { backup, syncEnabled, autobackupFrequency, backupNow };

    Kind kind = Kind::syncEnabled;
    std::optional<ICloudBackup> backup;

    static ICloudItem of(ICloudBackup backup) { return {Kind::backup, std::move(backup)}; }
    static ICloudItem of(Kind kind) { return {kind, std::nullopt}; }
    friend bool operator==(const ICloudItem&, const ICloudItem&) = default;
};

// The backup screen's rows. The sync switch always; while cloud backups are on, also the
// frequency, "back up now" and the section of backups (present even when empty), each in a
// section of its own without a title. The sections are made anew whenever a field changes.
//
// Rows: the switch "OthersFlow"/"iCloud" with "Settings"/"on" or "off" and the switch itself;
// the frequency "ICloud"/"autobackupFrequency" with the frequency's text; "ICloud"/"backupNow";
// a backup by its date (long style, GMT: the name's wall-clock time), then its device and its
// count of entries, with "ICloud"/"autobackup" when the automatic backup made it. Only backups
// can be deleted.
class ICloudDataSource final : public GenericDataSource<ICloudItem> {
public:
    // Where the backups' section is while cloud backups are on.
    static constexpr int kBackupsSection = 3;

    ICloudDataSource(bool isSyncEnabled, ICloudAutoBackupFrequency autobackupFrequency,
                     std::vector<ICloudBackup> backups, std::shared_ptr<const PeriodStringFormatter> dates);
    // The cells are made by this very object.
    ICloudDataSource(const ICloudDataSource&) = delete;
    ICloudDataSource& operator=(const ICloudDataSource&) = delete;

    bool isSyncEnabled() const { return isSyncEnabled_; }
    ICloudAutoBackupFrequency autobackupFrequency() const { return autobackupFrequency_; }
    const std::vector<ICloudBackup>& backups() const { return backups_; }

    void setSyncEnabled(bool value);
    void setAutobackupFrequency(ICloudAutoBackupFrequency value);
    // Kept newest first, whatever order they come in.
    void setBackups(std::vector<ICloudBackup> backups);
    // Takes the backup of that name out; its row, or nothing when no row shows it.
    std::optional<IndexPath> removeBackup(const std::string& filename);

    // The backups among a folder's names: those whose names read as backup names, newest first
    // (names of equal dates keep the folder's order).
    static std::vector<ICloudBackup> readBackups(const std::vector<std::string>& names,
                                                 const BackupFilenameService& filenames);

    // A backup's date as its row shows it.
    std::string dateText(TimeStamp date) const;
    // The text of a frequency.
    static std::string frequencyText(ICloudAutoBackupFrequency frequency);

private:
    void rebuild();
    Cell makeCell(const ICloudItem& item) const;

    bool isSyncEnabled_;
    ICloudAutoBackupFrequency autobackupFrequency_;
    std::vector<ICloudBackup> backups_;
    std::shared_ptr<const PeriodStringFormatter> dates_;
};

}  // namespace purso

#pragma once

#include <cstdint>

namespace purso {

// How often the automatic backup runs. The raw values are stored in the settings.
enum class AutoBackupFrequency : int { every6Hours = 0, every12Hours = 1, daily = 2, every2Days = 3 };

// The two backup settings that the backup screen changes with a tap.
enum class BackupSettingItem { syncEnabled, autobackupFrequency };

// The backup settings. Read from the main thread and from the automatic backup's
// background work.
class BackupSettingsStorage {
public:
    virtual ~BackupSettingsStorage() = default;
    virtual bool isBackupSyncEnabled() const = 0;
    // A stored value outside the known frequencies reads as daily.
    virtual AutoBackupFrequency autobackupFrequency() const = 0;
    // How many automatic backups of this device are kept; never negative.
    virtual std::int64_t autobackupsCount() const = 0;
    // Sync: stores its inverse. Frequency: stores the next of every6Hours, every12Hours, daily,
    // every2Days and round again.
    virtual void toggleBackupSetting(BackupSettingItem item) = 0;
};

}  // namespace purso

#include "exchange/backups/BackupDataSource.h"

#include <algorithm>

#include <unicode/locid.h>

#include "exchange/BackupFilenameService.h"
#include "model/PeriodStringFormatter.h"
#include "text/LocalizedText.h"

namespace purso {

BackupDataSource::BackupDataSource(bool isSyncEnabled, AutoBackupFrequency autobackupFrequency,
                                   std::vector<BackupFile> backups,
                                   std::shared_ptr<const PeriodStringFormatter> dates)
    : isSyncEnabled_(isSyncEnabled), autobackupFrequency_(autobackupFrequency), dates_(std::move(dates)) {
    setBackups(std::move(backups));
}

void BackupDataSource::setSyncEnabled(bool value) {
    isSyncEnabled_ = value;
    rebuild();
}

void BackupDataSource::setAutobackupFrequency(AutoBackupFrequency value) {
    autobackupFrequency_ = value;
    rebuild();
}

void BackupDataSource::setBackups(std::vector<BackupFile> backups) {
    std::stable_sort(backups.begin(), backups.end(),
                     [](const auto& a, const auto& b) { return a.metadata.date > b.metadata.date; });
    backups_ = std::move(backups);
    rebuild();
}

std::optional<IndexPath> BackupDataSource::removeBackup(const std::string& filename) {
    const auto found = std::find_if(backups_.begin(), backups_.end(),
                                    [&](const BackupFile& backup) { return backup.filename == filename; });
    if (found == backups_.end()) return std::nullopt;
    const int row = static_cast<int>(found - backups_.begin());
    backups_.erase(found);
    rebuild();
    if (!isSyncEnabled_) return std::nullopt;
    return IndexPath{kBackupsSection, row};
}

std::vector<BackupFile> BackupDataSource::readBackups(const std::vector<std::string>& names,
                                                        const BackupFilenameService& filenames) {
    std::vector<BackupFile> backups;
    for (const auto& name : names)
        if (auto metadata = filenames.parseBackupFilename(name))
            backups.push_back({std::move(*metadata), name});
    std::stable_sort(backups.begin(), backups.end(),
                     [](const auto& a, const auto& b) { return a.metadata.date > b.metadata.date; });
    return backups;
}

std::string BackupDataSource::dateText(TimeStamp date) const {
    return dates_ ? dates_->dayText(date, DayStringFormat::full, icu::Locale::getDefault()) : std::string();
}

std::string BackupDataSource::frequencyText(AutoBackupFrequency frequency) {
    switch (frequency) {
        case AutoBackupFrequency::every6Hours: return localizedText("ICloud", "every6Hours");
        case AutoBackupFrequency::every12Hours: return localizedText("ICloud", "every12Hours");
        case AutoBackupFrequency::daily: return localizedText("ICloud", "daily");
        case AutoBackupFrequency::every2Days: return localizedText("ICloud", "every2Days");
    }
    return localizedText("ICloud", "daily");
}

void BackupDataSource::rebuild() {
    using Kind = BackupItem::Kind;
    sections = {{std::nullopt, {BackupItem::of(Kind::syncEnabled)}}};
    if (isSyncEnabled_) {
        sections.push_back({std::nullopt, {BackupItem::of(Kind::autobackupFrequency)}});
        sections.push_back({std::nullopt, {BackupItem::of(Kind::backupNow)}});
        Section list;
        for (const auto& backup : backups_) list.items.push_back(BackupItem::of(backup));
        sections.push_back(std::move(list));
    }
    cellConfigurator = [this](const BackupItem& item) { return makeCell(item); };
}

Cell BackupDataSource::makeCell(const BackupItem& item) const {
    Cell cell;
    switch (item.kind) {
        case BackupItem::Kind::syncEnabled:
            cell.title = localizedText("OthersFlow", "iCloud");
            cell.valueText = localizedText("Settings", isSyncEnabled_ ? "on" : "off");
            cell.switchValue = isSyncEnabled_;
            break;
        case BackupItem::Kind::autobackupFrequency:
            cell.title = localizedText("ICloud", "autobackupFrequency");
            cell.valueText = frequencyText(autobackupFrequency_);
            break;
        case BackupItem::Kind::backupNow: cell.title = localizedText("ICloud", "backupNow"); break;
        case BackupItem::Kind::backup: {
            const auto& metadata = item.backup->metadata;
            cell.title = dateText(metadata.date);
            cell.subtitle = metadata.deviceName + " · " +
                            localizedFormat("Plurals", "records", {std::int64_t{metadata.recordsCount}});
            if (metadata.isAutobackup) cell.valueText = localizedText("ICloud", "autobackup");
            cell.deletable = true;
            break;
        }
    }
    return cell;
}

}  // namespace purso

#include "exchange/backups/ICloudDataSource.h"

#include <algorithm>

#include <unicode/locid.h>

#include "exchange/BackupFilenameService.h"
#include "model/PeriodStringFormatter.h"
#include "text/LocalizedText.h"

namespace purso {

ICloudDataSource::ICloudDataSource(bool isSyncEnabled, ICloudAutoBackupFrequency autobackupFrequency,
                                   std::vector<ICloudBackup> backups,
                                   std::shared_ptr<const PeriodStringFormatter> dates)
    : isSyncEnabled_(isSyncEnabled), autobackupFrequency_(autobackupFrequency), dates_(std::move(dates)) {
    setBackups(std::move(backups));
}

void ICloudDataSource::setSyncEnabled(bool value) {
    isSyncEnabled_ = value;
    rebuild();
}

void ICloudDataSource::setAutobackupFrequency(ICloudAutoBackupFrequency value) {
    autobackupFrequency_ = value;
    rebuild();
}

void ICloudDataSource::setBackups(std::vector<ICloudBackup> backups) {
    std::stable_sort(backups.begin(), backups.end(),
                     [](const auto& a, const auto& b) { return a.metadata.date > b.metadata.date; });
    backups_ = std::move(backups);
    rebuild();
}

std::optional<IndexPath> ICloudDataSource::removeBackup(const std::string& filename) {
    const auto found = std::find_if(backups_.begin(), backups_.end(),
                                    [&](const ICloudBackup& backup) { return backup.filename == filename; });
    if (found == backups_.end()) return std::nullopt;
    const int row = static_cast<int>(found - backups_.begin());
    backups_.erase(found);
    rebuild();
    if (!isSyncEnabled_) return std::nullopt;
    return IndexPath{kBackupsSection, row};
}

std::vector<ICloudBackup> ICloudDataSource::readBackups(const std::vector<std::string>& names,
                                                        const BackupFilenameService& filenames) {
    std::vector<ICloudBackup> backups;
    for (const auto& name : names)
        if (auto metadata = filenames.parseBackupFilename(name))
            backups.push_back({std::move(*metadata), name});
    std::stable_sort(backups.begin(), backups.end(),
                     [](const auto& a, const auto& b) { return a.metadata.date > b.metadata.date; });
    return backups;
}

std::string ICloudDataSource::dateText(TimeStamp date) const {
    return dates_ ? dates_->dayText(date, DayStringFormat::full, icu::Locale::getDefault()) : std::string();
}

std::string ICloudDataSource::frequencyText(ICloudAutoBackupFrequency frequency) {
    switch (frequency) {
        case ICloudAutoBackupFrequency::every6Hours: return localizedText("ICloud", "every6Hours");
        case ICloudAutoBackupFrequency::every12Hours: return localizedText("ICloud", "every12Hours");
        case ICloudAutoBackupFrequency::daily: return localizedText("ICloud", "daily");
        case ICloudAutoBackupFrequency::every2Days: return localizedText("ICloud", "every2Days");
    }
    return localizedText("ICloud", "daily");
}

void ICloudDataSource::rebuild() {
    using Kind = ICloudItem::Kind;
    sections = {{std::nullopt, {ICloudItem::of(Kind::syncEnabled)}}};
    if (isSyncEnabled_) {
        sections.push_back({std::nullopt, {ICloudItem::of(Kind::autobackupFrequency)}});
        sections.push_back({std::nullopt, {ICloudItem::of(Kind::backupNow)}});
        Section list;
        for (const auto& backup : backups_) list.items.push_back(ICloudItem::of(backup));
        sections.push_back(std::move(list));
    }
    cellConfigurator = [this](const ICloudItem& item) { return makeCell(item); };
}

Cell ICloudDataSource::makeCell(const ICloudItem& item) const {
    Cell cell;
    switch (item.kind) {
        case ICloudItem::Kind::syncEnabled:
            cell.title = localizedText("OthersFlow", "iCloud");
            cell.valueText = localizedText("Settings", isSyncEnabled_ ? "on" : "off");
            cell.switchValue = isSyncEnabled_;
            break;
        case ICloudItem::Kind::autobackupFrequency:
            cell.title = localizedText("ICloud", "autobackupFrequency");
            cell.valueText = frequencyText(autobackupFrequency_);
            break;
        case ICloudItem::Kind::backupNow: cell.title = localizedText("ICloud", "backupNow"); break;
        case ICloudItem::Kind::backup: {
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

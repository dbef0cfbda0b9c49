#include "exchange/FolderAutobackupService.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "exchange/BackupFilenameService.h"
#include "exchange/BackupService.h"
#include "exchange/ExportService.h"
#include "model/DateService.h"
#include "platform/BackgroundQueue.h"
#include "platform/MainQueue.h"
#include "storage/StorageServices.h"

namespace purso {

double FolderAutobackupService::interval(AutoBackupFrequency frequency) {
    switch (frequency) {
        case AutoBackupFrequency::every6Hours: return 21600;
        case AutoBackupFrequency::every12Hours: return 43200;
        case AutoBackupFrequency::daily: return 86400;
        case AutoBackupFrequency::every2Days: return 172800;
    }
    return 86400;
}

void FolderAutobackupService::performAutobackupIfNeeded() { performAutobackup(nullptr); }

void FolderAutobackupService::performAutobackup(std::function<void(AutobackupOutcome)> completion) {
    using Kind = AutobackupOutcome::Kind;
    if (inProgress_.exchange(true)) {
        if (completion) main_.async([completion] { completion({.kind = Kind::busy}); });
        return;
    }
    completion_ = std::move(completion);
    pruned_.clear();
    if (!services_.backupSettingsStorage->isBackupSyncEnabled()) return finish({.kind = Kind::disabled});
    background_.async([this] { run(); });
}

void FolderAutobackupService::finish(AutobackupOutcome outcome) {
    auto completion = std::move(completion_);
    completion_ = nullptr;
    outcome.pruned = std::move(pruned_);
    pruned_.clear();
    inProgress_.store(false);
    if (completion) main_.async([completion, outcome = std::move(outcome)] { completion(outcome); });
}

void FolderAutobackupService::run() {
    std::optional<BackupService::Result<std::vector<std::string>>> listing;
    services_.backupService->listBackupFiles([&](auto result) { listing = std::move(result); });
    using Kind = AutobackupOutcome::Kind;
    using Step = AutobackupOutcome::Step;
    if (!listing) return finish({.kind = Kind::failed, .failedStep = Step::listing});
    if (!*listing)
        return finish({.kind = Kind::failed, .failedStep = Step::listing, .folderError = listing->error()});

    // This device's name as its own backup names read back (trimmed, as the reader trims).
    const auto& names = *services_.backupFilenameService;
    const auto own = names.parseBackupFilename(names.makeBackupFilename(1, true));
    std::vector<std::pair<BackupFile::Metadata, std::string>> backups;
    for (const auto& filename : **listing) {
        auto metadata = names.parseBackupFilename(filename);
        if (metadata && metadata->isAutobackup && own && metadata->deviceName == own->deviceName)
            backups.emplace_back(std::move(*metadata), filename);
    }
    std::stable_sort(backups.begin(), backups.end(),
                     [](const auto& a, const auto& b) { return a.first.date > b.first.date; });
    const TimeStamp newest = backups.empty() ? 0 : backups.front().first.date;

    const auto limit = static_cast<std::size_t>(
        std::max<std::int64_t>(0, services_.backupSettingsStorage->autobackupsCount()));
    for (std::size_t i = limit; i < backups.size(); ++i) {
        bool removed = false;
        services_.backupService->deleteBackupFile(backups[i].second,
                                                  [&](auto result) { removed = result.has_value(); });
        // A caller that reports the run gets the deletions with its outcome.
        if (completion_)
            pruned_.emplace_back(backups[i].second, removed);
        else
            std::printf("%s\n%s\n", backups[i].second.c_str(), removed ? "true" : "false");
    }
    if (!completion_) std::fflush(stdout);

    const double sinceNewest = services_.dateService->currentDate() - newest;
    if (!(interval(services_.backupSettingsStorage->autobackupFrequency()) < sinceNewest))
        return finish({.kind = Kind::notDue});
    backUpAllRecords();
}

void FolderAutobackupService::backUpAllRecords() {
    // Store queries start on the main thread, like every other use of the store.
    main_.async([this] { fetchAndSave(); });
}

void FolderAutobackupService::fetchAndSave() {
    services_.recordFetchService->fetchRecords({}, [this](StorageResult<RecordArray> records) {
        using Kind = AutobackupOutcome::Kind;
        using Step = AutobackupOutcome::Step;
        if (!records) return finish({.kind = Kind::failed, .failedStep = Step::fetch});
        if (!*records || (*records)->empty()) return finish({.kind = Kind::emptyJournal});
        const auto count = static_cast<std::int64_t>((*records)->size());
        // Newest first, as the store gives them.
        services_.exportService->exportRecords(
            *records, ExportOrder::asGiven, {},
            [this, count](std::expected<std::string, ExportServiceError> data) {
                if (!data) return finish({.kind = Kind::failed, .failedStep = Step::export_});
                const auto filename = services_.backupFilenameService->makeBackupFilename(count, true);
                services_.backupService->saveBackupFile(
                    std::move(*data), filename, [this, filename](BackupService::Result<void> saved) {
                        if (saved) return finish({.kind = Kind::written, .written = filename});
                        finish({.kind = Kind::failed, .failedStep = Step::save, .folderError = saved.error()});
                    });
            });
    });
}

}  // namespace purso

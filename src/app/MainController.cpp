#include "app/MainController.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "app/AllDependencies.h"

namespace purso {

StorageResult<std::vector<Month>> MainController::months() { return dependencies.storage().months(); }

StorageResult<std::vector<Record>> MainController::searchRecords(std::string_view text) {
    return dependencies.storage().searchRecords(text);
}

void MainController::searchRecords(std::string text, SearchCompletion completion) {
    auto queue = dependencies.sharedMainQueue();
    dependencies.storage().searchRecords(std::move(text), [queue, completion = std::move(completion)](
                                                              StorageResult<std::vector<Record>> records) mutable {
        queue->async([completion = std::move(completion), records = std::move(records)]() mutable {
            if (completion) completion(std::move(records));
        });
    });
}

StorageResult<std::vector<Day>> MainController::days(const Identifier<Month>& month) {
    return dependencies.storage().days(month);
}

StorageResult<std::vector<Record>> MainController::dayRecords(const Identifier<Day>& day) {
    return dependencies.storage().dayRecords(day);
}

StorageDone MainController::deleteMonth(const Identifier<Month>& month) { return dependencies.storage().deleteMonth(month); }

StorageDone MainController::deleteDay(const Identifier<Day>& day) { return dependencies.storage().deleteDay(day); }

StorageDone MainController::deleteRecord(const Identifier<Record>& record) {
    return dependencies.storage().deleteRecord(record);
}

bool MainController::isQuickInputEnabled() const { return dependencies.settingsStorage().isQuickInputEnabled(); }

bool MainController::isShakeToClearEnabled() const { return dependencies.settingsStorage().isShakeToClearEnabled(); }

int MainController::noteFontSize() const { return dependencies.settingsStorage().noteFontSize(); }

DateInputType MainController::recordDateInputType() const { return dependencies.settingsStorage().recordDateInputType(); }

DateInputType MainController::periodDateInputType() const { return dependencies.settingsStorage().periodDateInputType(); }

StorageDone MainController::addRecord(const Record::Data& data) { return dependencies.storage().addRecord(data); }

StorageDone MainController::updateRecord(const Identifier<Record>& record, const Record::Data& data) {
    return dependencies.storage().updateRecord(record, data);
}

StorageResult<std::vector<Category>> MainController::categories() { return dependencies.storage().categories(); }

StorageResult<std::vector<Category>> MainController::categoriesMatching(std::string_view text) {
    return dependencies.storage().categoriesMatching(text);
}

StorageResult<std::vector<Subcategory>> MainController::subcategories(const Identifier<Category>& category) {
    return dependencies.storage().subcategories(category);
}

StorageResult<std::vector<Subcategory>> MainController::subcategoriesMatching(const Identifier<Category>& category,
                                                                             std::string_view text) {
    return dependencies.storage().subcategoriesMatching(category, text);
}

std::optional<int> MainController::subcategoriesCount(const Identifier<Category>& category) {
    return dependencies.storage().subcategoriesCount(category);
}

std::optional<int> MainController::categoryRecordsCount(const Identifier<Category>& category) {
    return dependencies.storage().categoryRecordsCount(category);
}

std::optional<int> MainController::subcategoryRecordsCount(const Identifier<Subcategory>& subcategory) {
    return dependencies.storage().subcategoryRecordsCount(subcategory);
}

StorageDone MainController::createCategory(std::string_view name) { return dependencies.storage().createCategory(name); }

StorageDone MainController::renameCategory(const Identifier<Category>& category, std::string_view name) {
    return dependencies.storage().renameCategory(category, name);
}

StorageDone MainController::deleteCategory(const Identifier<Category>& category) {
    return dependencies.storage().deleteCategory(category);
}

StorageDone MainController::createSubcategory(std::string_view name, const Identifier<Category>& category) {
    return dependencies.storage().createSubcategory(name, category);
}

StorageDone MainController::renameSubcategory(const Identifier<Subcategory>& subcategory, std::string_view name) {
    return dependencies.storage().renameSubcategory(subcategory, name);
}

StorageDone MainController::deleteSubcategory(const Identifier<Subcategory>& subcategory) {
    return dependencies.storage().deleteSubcategory(subcategory);
}

void MainController::importFileData(std::string data, ImportPolicy policy, Progress progress, Completion completion) {
    if (auto* service = dependencies.importService())
        return service->importFileData(std::move(data), policy, std::move(progress), std::move(completion));
    dependencies.mainQueue().async([completion = std::move(completion)] {
        if (completion) completion(false);
    });
}

void MainController::fetchRecords(const RecordFetchPredicate& predicate, RecordsCompletion completion) {
    auto queue = dependencies.sharedMainQueue();
    // A cached answer arrives inside the store's call, on this thread: it is delivered at once.
    // Anything else (the background queue, even one that runs on this thread) goes through
    // the main queue.
    const auto caller = std::this_thread::get_id();
    auto insideCall = std::make_shared<std::atomic<bool>>(true);
    auto deliver = std::make_shared<RecordsCompletion>(std::move(completion));
    dependencies.storage().fetchRecords(predicate, [queue, caller, insideCall, deliver,
                                                    predicate](StorageResult<RecordArray> result) {
        RecordArray records = result && *result ? *result : std::make_shared<const std::vector<Record>>();
        if (insideCall->load() && std::this_thread::get_id() == caller) {
            if (*deliver) (*deliver)(std::move(records), predicate);
            return;
        }
        queue->async([deliver, records = std::move(records), predicate]() mutable {
            if (*deliver) (*deliver)(std::move(records), predicate);
        });
    });
    insideCall->store(false);
}

RecordFetchPredicate MainController::reportPredicate() {
    auto& settings = dependencies.settingsStorage();
    return predicate(settings.storedPeriodType(Purpose::report), settings.storedCategoryNames(Purpose::report));
}

RecordFetchPredicate MainController::predicate(const PeriodType& periodType,
                                               const std::optional<std::vector<std::string>>& names) {
    RecordFetchPredicate predicate;
    predicate.interval = resolvedInterval(periodType, dependencies.dateIntervalService(), dependencies.clock());
    if (!names || names->empty()) return predicate;
    const auto categories = dependencies.storage().categories();
    if (!categories) return predicate;
    RecordFetchPredicate::CategoryPredicate kept;
    kept.totalCount = static_cast<int>(categories->size());
    for (const auto& category : *categories)
        if (std::find(names->begin(), names->end(), category.data.name) != names->end()) kept.ids.push_back(category.id);
    // Names of which none is a category any more keep a filter of no category, which matches
    // nothing: dropping it would widen the filter to every entry.
    if (kept.ids.empty() || kept.ids.size() != categories->size()) predicate.categoryPredicate = std::move(kept);
    return predicate;
}

void MainController::fetchReportRecords(RecordsCompletion completion) {
    fetchRecords(reportPredicate(), std::move(completion));
}

void MainController::saveCategoryNames(const std::optional<std::vector<std::string>>& names,
                                       CategoryPredicateScreen::Purpose purpose) {
    dependencies.settingsStorage().storeCategoryNames(names, CategoryPredicateScreen::settingsPurpose(purpose));
}

std::optional<std::vector<std::string>> MainController::savedCategoryNames(
    CategoryPredicateScreen::Purpose purpose) const {
    auto names = dependencies.settingsStorage().storedCategoryNames(CategoryPredicateScreen::settingsPurpose(purpose));
    if (names && names->empty()) return std::nullopt;
    return names;
}

PeriodType MainController::storedPeriodType() { return storedPeriodType(Purpose::report); }

PeriodType MainController::storedPeriodType(Purpose purpose) const {
    return dependencies.settingsStorage().storedPeriodType(purpose);
}

void MainController::storePeriodType(const PeriodType& value, Purpose purpose) {
    dependencies.settingsStorage().storePeriodType(value, purpose);
}

Summary MainController::makeSummary(RecordRange records) { return dependencies.statsService().makeSummary(records); }

Averages MainController::makeAverages(RecordRange records, int dayCount) {
    return dependencies.statsService().makeAverages(records, dayCount);
}

GenericReportByCategories<Category> MainController::makeReportByCategories(RecordRange records,
                                                                           const Summary& summary) {
    return dependencies.statsService().makeReportByCategories(records, summary);
}

GenericReportByCategories<Subcategory> MainController::makeReportBySubcategories(RecordRange records,
                                                                                 const Summary& summary) {
    return dependencies.statsService().makeReportBySubcategories(records, summary);
}

GenericReportByPeriods<Month> MainController::makeReportByMonths(RecordRange records) {
    return dependencies.statsService().makeReportByMonths(records);
}

GenericReportByPeriods<Day> MainController::makeReportByDays(RecordRange records) {
    return dependencies.statsService().makeReportByDays(records);
}

// Lock

bool MainController::isLocked() { return dependencies.lockerService().isLocked(); }

std::optional<StoredPinCode> MainController::pinCodeToUnlock() {
    if (!isLocked()) return std::nullopt;
    return dependencies.pinCodeStorage().storedPinCode();
}

BiometryType MainController::availableBiometryType() {
    auto* service = dependencies.biometricAuthService();
    return service ? service->availableBiometryType() : BiometryType::none;
}

void MainController::authenticateWithBiometry(BiometryCompletion completion) {
    if (!completion) return;
    auto* service = dependencies.biometricAuthService();
    if (!service) return completion(std::unexpected("no biometric check on this machine"));
    service->authenticate([completion = std::move(completion)](BiometricAuthService::Result result) {
        if (result.succeeded) return completion({});
        completion(std::unexpected(result.error.empty() ? "the biometric check failed" : result.error));
    });
}

void MainController::didUnlock() { unlock(); }

std::optional<StoredPinCode> MainController::storedPinCode() { return dependencies.pinCodeStorage().storedPinCode(); }

void MainController::storePinCode(const std::optional<std::string>& pin) { dependencies.pinCodeStorage().storePinCode(pin); }

void MainController::lock() { dependencies.lockerService().lock(); }

void MainController::unlock() {
    dependencies.lockerService().unlock();
    // A fingerprint check still waiting for a finger gives the reader back.
    if (auto* service = dependencies.biometricAuthService()) service->cancel();
    if (unlockObserver) unlockObserver();
}

bool MainController::pinCodeMatches(const StoredPinCode& stored, std::string_view pin) {
    return purso::pinCodeMatches(stored, pin);
}

// Settings screen

bool MainController::isCurrencyAmountFormat() const { return dependencies.settingsStorage().isCurrencyAmountFormat(); }

void MainController::toggleSetting(SettingsScreen::Item item) { dependencies.settingsStorage().toggleSetting(item); }

// Export

std::string MainController::makeExportFilename() { return dependencies.backupFilenameService().makeExportFilename(); }

bool MainController::canSendMail() { return dependencies.mailComposer().canSendMail(); }

void MainController::exportRecords(const RecordFetchPredicate& predicate, ExportPipeline::Progress progress,
                                   ExportPipeline::Completion completion) {
    ExportPipeline(dependencies.storage(), dependencies.exportService(), dependencies.mainQueue())
        .run(predicate, std::move(progress), std::move(completion));
}

std::expected<void, MailComposer::_Error> MainController::composeMail(const MailMessage& message) {
    return dependencies.mailComposer().compose(message);
}

void MainController::chooseExportDestination(std::string suggestedName, std::string mimeType,
                                             FileSaveDialog::Completion completion) {
    if (auto* dialog = dependencies.fileSaveDialog())
        return dialog->chooseDestination(std::move(suggestedName), std::move(mimeType), std::move(completion));
    dependencies.mainQueue().async([completion = std::move(completion)] {
        if (completion) completion(std::nullopt);
    });
}

// Backups

bool MainController::isICloudSyncEnabled() { return dependencies.settingsStorage().isICloudSyncEnabled(); }

ICloudAutoBackupFrequency MainController::autobackupFrequency() {
    return dependencies.settingsStorage().autobackupFrequency();
}

void MainController::listBackupFiles(ListCompletion completion) {
    dependencies.iCloudService().listBackupFiles(std::move(completion));
}

const BackupFilenameService& MainController::backupFilenameService() { return dependencies.backupFilenameService(); }

void MainController::toggleICloudSetting(ICloudSettingItem item) { dependencies.settingsStorage().toggleICloudSetting(item); }

void MainController::saveBackupFile(std::string data, std::string filename, Done completion) {
    dependencies.iCloudService().saveBackupFile(std::move(data), std::move(filename), std::move(completion));
}

void MainController::readBackupFile(std::string filename, ReadCompletion completion) {
    dependencies.iCloudService().readBackupFile(std::move(filename), std::move(completion));
}

void MainController::deleteBackupFile(std::string filename, Done completion) {
    dependencies.iCloudService().deleteBackupFile(std::move(filename), std::move(completion));
}

StorageResult<std::vector<Record>> MainController::batchRecords(const BatchFetchPredicate& predicate) {
    return dependencies.storage().batchRecords(predicate);
}

std::optional<StorageDone> MainController::applyBatchChange(const Identifier<Category>& category,
                                                            const std::optional<Identifier<Subcategory>>& subcategory,
                                                            const std::vector<Record>& records) {
    return dependencies.storage().applyBatchChange(category, subcategory, records);
}

}  // namespace purso

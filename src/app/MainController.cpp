#include "app/MainController.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "app/AllDependencies.h"

namespace purso {

namespace {

const auto kLocked = std::unexpected(StorageError::journalLocked);

HistoryRefusal lockedRefusal() {
    HistoryRefusal refusal;
    refusal.storage = StorageError::journalLocked;
    return refusal;
}

}  // namespace

MainController::MainController(AllDependencies& dependencies)
    : dependencies(dependencies), gate_(dependencies.lockerService()) {}

StorageResult<std::vector<Month>> MainController::months() {
    if (!gate_.isOpen()) return kLocked;
    return dependencies.storage().months();
}

StorageResult<std::vector<Record>> MainController::searchRecords(std::string_view text) {
    if (!gate_.isOpen()) return kLocked;
    return dependencies.storage().searchRecords(text);
}

void MainController::searchRecords(std::string text, SearchCompletion completion) {
    auto queue = dependencies.sharedMainQueue();
    if (!gate_.isOpen())
        return queue->async([completion = std::move(completion)] {
            if (completion) completion(kLocked);
        });
    dependencies.storage().searchRecords(std::move(text), [queue, completion = std::move(completion)](
                                                              StorageResult<std::vector<Record>> records) mutable {
        queue->async([completion = std::move(completion), records = std::move(records)]() mutable {
            if (completion) completion(std::move(records));
        });
    });
}

StorageResult<std::vector<Day>> MainController::days(const Identifier<Month>& month) {
    if (!gate_.isOpen()) return kLocked;
    return dependencies.storage().days(month);
}

StorageResult<std::vector<Record>> MainController::dayRecords(const Identifier<Day>& day) {
    if (!gate_.isOpen()) return kLocked;
    return dependencies.storage().dayRecords(day);
}

StorageDone MainController::deleteMonth(const Identifier<Month>& month) {
    if (!gate_.isOpen()) return kLocked;
    return dependencies.storage().deleteMonth(month);
}

StorageDone MainController::deleteDay(const Identifier<Day>& day) {
    if (!gate_.isOpen()) return kLocked;
    return dependencies.storage().deleteDay(day);
}

StorageDone MainController::deleteRecord(const Identifier<Record>& record) {
    if (!gate_.isOpen()) return kLocked;
    return dependencies.storage().deleteRecord(record);
}

bool MainController::isQuickInputEnabled() const { return dependencies.settingsStorage().isQuickInputEnabled(); }

bool MainController::isShakeToClearEnabled() const { return dependencies.settingsStorage().isShakeToClearEnabled(); }

int MainController::noteFontSize() const { return dependencies.settingsStorage().noteFontSize(); }

DateInputType MainController::recordDateInputType() const { return dependencies.settingsStorage().recordDateInputType(); }

DateInputType MainController::periodDateInputType() const { return dependencies.settingsStorage().periodDateInputType(); }

StorageDone MainController::addRecord(const Record::Data& data) { return dependencies.storage().addRecord(data); }

StorageDone MainController::updateRecord(const Identifier<Record>& record, const Record::Data& data) {
    if (!gate_.isOpen()) return kLocked;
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

bool MainController::takesEntries(const Identifier<Category>& category) {
    const auto count = dependencies.storage().categoryRecordsCount(category);
    return !count || *count > 0;
}

bool MainController::takesEntries(const Identifier<Subcategory>& subcategory) {
    const auto count = dependencies.storage().subcategoryRecordsCount(subcategory);
    return !count || *count > 0;
}

StorageDone MainController::deleteCategory(const Identifier<Category>& category) {
    // An empty category may go from the new-entry tab while locked; one with entries takes
    // journal entries with it.
    if (!gate_.isOpen() && takesEntries(category)) return kLocked;
    return dependencies.storage().deleteCategory(category);
}

StorageDone MainController::createSubcategory(std::string_view name, const Identifier<Category>& category) {
    return dependencies.storage().createSubcategory(name, category);
}

StorageDone MainController::renameSubcategory(const Identifier<Subcategory>& subcategory, std::string_view name) {
    return dependencies.storage().renameSubcategory(subcategory, name);
}

StorageDone MainController::deleteSubcategory(const Identifier<Subcategory>& subcategory) {
    if (!gate_.isOpen() && takesEntries(subcategory)) return kLocked;
    return dependencies.storage().deleteSubcategory(subcategory);
}

void MainController::importFileData(std::string data, ImportPolicy policy, ImportOptions options, Progress progress,
                                    Completion completion) {
    // An import asked for while locked starts after the PIN; one that ends while locked says so
    // after the PIN.
    gate_.whenOpen([this, data = std::move(data), policy, options = std::move(options), progress = std::move(progress),
                    completion = gate_.deliveredWhenOpen(std::move(completion))]() mutable {
        if (auto* service = dependencies.importService())
            return service->importFileData(std::move(data), policy, std::move(options), std::move(progress),
                                           std::move(completion));
        dependencies.mainQueue().async([completion = std::move(completion)] {
            if (completion) completion(false);
        });
    });
}

std::expected<std::vector<JournalStep>, StorageError> MainController::journalSteps() {
    if (!gate_.isOpen()) return std::unexpected(StorageError::journalLocked);
    return dependencies.storage().history();
}

HistoryOutcome MainController::undoSteps(std::optional<std::int64_t> step, bool withLater) {
    if (!gate_.isOpen()) return std::unexpected(lockedRefusal());
    return dependencies.storage().undo(step, withLater, false);
}

HistoryOutcome MainController::redoSteps(std::optional<std::int64_t> step) {
    if (!gate_.isOpen()) return std::unexpected(lockedRefusal());
    return dependencies.storage().redo(step, false);
}

void MainController::fetchRecords(const RecordFetchPredicate& predicate, RecordsCompletion completion) {
    if (!gate_.isOpen())
        return gate_.whenOpen([this, predicate, completion = std::move(completion)]() mutable {
            fetchRecords(predicate, std::move(completion));
        });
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
    return dependencies.pinCodeStorage().storedPinCode().toUnlock();
}

BiometryType MainController::availableBiometryType() {
    auto* service = dependencies.biometricAuthService();
    return service ? service->availableBiometryType() : BiometryType::none;
}

BiometryCheck MainController::authenticateWithBiometry(BiometryCompletion completion) {
    if (!completion) return {};
    auto* service = dependencies.biometricAuthService();
    if (!service) {
        completion(std::unexpected("no biometric check on this machine"));
        return {};
    }
    return service->authenticate([completion = std::move(completion)](BiometricAuthService::Result result) {
        if (result.succeeded) return completion({});
        completion(std::unexpected(result.error.empty() ? "the biometric check failed" : result.error));
    });
}

void MainController::didUnlock() { unlock(); }

PinReading MainController::storedPinCode() { return dependencies.pinCodeStorage().storedPinCode(); }

std::expected<void, std::string> MainController::storePinCode(const std::optional<std::string>& pin) {
    return dependencies.pinCodeStorage().storePinCode(pin);
}

void MainController::lock() {
    const bool wasLocked = isLocked();
    dependencies.lockerService().lock();
    if (!isLocked()) return;
    // No dialog stays open over a locked window; its question comes back after the PIN.
    if (!wasLocked)
        if (auto* dialog = dependencies.fileSaveDialog()) dialog->closeQuestion();
    gate_.didLock();
}

void MainController::unlock() {
    dependencies.lockerService().unlock();
    // A fingerprint check still waiting for a finger gives the reader back.
    if (auto* service = dependencies.biometricAuthService()) service->cancel();
    gate_.didUnlock();
}

void MainController::pinCodeMatches(const StoredPinCode& /*stored*/, std::string_view pin,
                                    PinCheckCompletion completion) {
    // What is kept is read afresh by the check: a PIN that could not be read may be readable now,
    // and the count of wrong PINs is the one on disk. The container waits for its background
    // work before its services go.
    dependencies.backgroundQueue().async([&storage = dependencies.pinCodeStorage(), digits = std::string(pin),
                                          mainQueue = dependencies.sharedMainQueue(),
                                          completion = std::move(completion)]() mutable {
        auto check = storage.checkPinCode(digits);
        for (auto& digit : digits) *static_cast<volatile char*>(&digit) = 0;
        mainQueue->async([check = std::move(check), completion = std::move(completion)]() mutable {
            if (completion) completion(std::move(check));
        });
    });
}

// Settings screen

bool MainController::isCurrencyAmountFormat() const { return dependencies.settingsStorage().isCurrencyAmountFormat(); }

void MainController::toggleSetting(SettingsScreen::Item item) { dependencies.settingsStorage().toggleSetting(item); }

// Export

std::string MainController::makeExportFilename() { return dependencies.backupFilenameService().makeExportFilename(); }

bool MainController::canSendMail() { return dependencies.mailComposer().canSendMail(); }

void MainController::exportRecords(const RecordFetchPredicate& predicate, ExportPipeline::Progress progress,
                                   ExportPipeline::Completion completion) {
    // Exported bytes that are ready while locked are handed on (to the mail program, to a file)
    // only after the PIN.
    gate_.whenOpen([this, predicate, progress = std::move(progress),
                    completion = gate_.deliveredWhenOpen(std::move(completion))]() mutable {
        ExportPipeline(dependencies.storage(), dependencies.exportService(), dependencies.mainQueue())
            .run(predicate, std::move(progress), std::move(completion));
    });
}

std::expected<void, MailComposer::Error> MainController::composeMail(const MailMessage& message,
                                                                     std::function<void()> failedLater) {
    if (!gate_.isOpen()) return std::unexpected(MailComposer::Error::cannotSendMail);
    return dependencies.mailComposer().compose(message, std::move(failedLater));
}

void MainController::chooseExportDestination(std::string suggestedName, std::string mimeType,
                                             FileSaveDialog::Completion completion) {
    if (!gate_.isOpen())
        return gate_.whenOpen([this, suggestedName = std::move(suggestedName), mimeType = std::move(mimeType),
                               completion = std::move(completion)]() mutable {
            chooseExportDestination(std::move(suggestedName), std::move(mimeType), std::move(completion));
        });
    auto* dialog = dependencies.fileSaveDialog();
    if (!dialog)
        return dependencies.mainQueue().async([completion = std::move(completion)] {
            if (completion) completion(std::nullopt);
        });
    // An answer that comes while locked (the dialog closed at the lock, or a destination chosen
    // in a dialog the desktop kept open) is refused: the question is asked again after the PIN.
    dialog->chooseDestination(suggestedName, mimeType,
                              [this, alive = std::weak_ptr<int>(lifetime_), suggestedName, mimeType,
                               completion = std::move(completion)](std::optional<std::filesystem::path> destination) mutable {
                                  if (!alive.lock()) return;
                                  if (gate_.isOpen()) {
                                      if (completion) completion(std::move(destination));
                                      return;
                                  }
                                  chooseExportDestination(std::move(suggestedName), std::move(mimeType),
                                                          std::move(completion));
                              });
}

// Backups

bool MainController::isBackupSyncEnabled() { return dependencies.settingsStorage().isBackupSyncEnabled(); }

AutoBackupFrequency MainController::autobackupFrequency() {
    return dependencies.settingsStorage().autobackupFrequency();
}

void MainController::listBackupFiles(ListCompletion completion) {
    dependencies.backupService().listBackupFiles(std::move(completion));
}

const BackupFilenameService& MainController::backupFilenameService() { return dependencies.backupFilenameService(); }

void MainController::toggleBackupSetting(BackupSettingItem item) { dependencies.settingsStorage().toggleBackupSetting(item); }

void MainController::saveBackupFile(std::string data, std::string filename, Done completion) {
    gate_.whenOpen([this, data = std::move(data), filename = std::move(filename),
                    completion = gate_.deliveredWhenOpen(std::move(completion))]() mutable {
        dependencies.backupService().saveBackupFile(std::move(data), std::move(filename), std::move(completion));
    });
}

void MainController::readBackupFile(std::string filename, ReadCompletion completion) {
    // A restore's file is read, and handed to the import, only while unlocked.
    gate_.whenOpen([this, filename = std::move(filename),
                    completion = gate_.deliveredWhenOpen(std::move(completion))]() mutable {
        dependencies.backupService().readBackupFile(std::move(filename), std::move(completion));
    });
}

void MainController::deleteBackupFile(std::string filename, Done completion) {
    dependencies.backupService().deleteBackupFile(std::move(filename), std::move(completion));
}

StorageResult<std::vector<Record>> MainController::batchRecords(const BatchFetchPredicate& predicate) {
    if (!gate_.isOpen()) return kLocked;
    return dependencies.storage().batchRecords(predicate);
}

std::optional<StorageDone> MainController::applyBatchChange(const Identifier<Category>& category,
                                                            const std::optional<Identifier<Subcategory>>& subcategory,
                                                            const std::vector<Record>& records) {
    if (!gate_.isOpen()) return StorageDone(kLocked);
    return dependencies.storage().applyBatchChange(category, subcategory, records);
}

}  // namespace purso

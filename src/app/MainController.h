#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/JournalGate.h"
#include "batch/BatchChangesFlow.h"
#include "common/EditCategoriesFlow.h"
#include "common/HistoryMoves.h"
#include "common/import/ImportDelegate.h"
#include "entry/screens/RecordFlow.h"
#include "exchange/backups/BackupFlow.h"
#include "exchange/export/ExportFlow.h"
#include "journal/JournalFlow.h"
#include "kit/LockableFlow.h"
#include "model/Period.h"
#include "others/OthersFlow.h"
#include "protection/screens/PasswordSettingScreen.h"
#include "reports/flow/ReportFlow.h"
#include "settings/screens/SettingsScreen.h"
#include "storage/RecordFetchPredicate.h"

namespace purso {

class AllDependencies;

// The one data source and action delegate of every screen and flow: each question goes to the
// container's service for it, each answer comes back on the main thread. It keeps no state
// besides the container.
class MainController final : public JournalFlow::DataSource,
                             public JournalFlow::ActionDelegate,
                             public ImportDelegate,
                             public LockableFlow::DataSource,
                             public LockableFlow::ActionDelegate,
                             public virtual RecordFlow::DataSource,
                             public virtual RecordFlow::ActionDelegate,
                             public OthersFlow::DataSource,
                             public OthersFlow::ActionDelegate,
                             public ReportFlow::DataSource,
                             public ReportFlow::ActionDelegate,
                             public SettingsScreen::DataSource,
                             public SettingsScreen::Delegate,
                             public ExportFlow::DataSource,
                             public ExportFlow::ActionDelegate,
                             public BackupFlow::DataSource,
                             public BackupFlow::ActionDelegate,
                             public BatchChangesFlow::DataSource,
                             public BatchChangesFlow::ActionDelegate,
                             public JournalHistoryDelegate {
public:
    using RecordsCompletion = ReportRecordsSource::RecordsCompletion;
    using BiometryCompletion = LockableFlow::ActionDelegate::BiometryCompletion;

    explicit MainController(AllDependencies& dependencies);

    AllDependencies& dependencies;

    // What every action below that reaches the journal passes (see JournalGate): while locked,
    // reads and changes answer StorageError::journalLocked, and exports, imports, restores and
    // the save dialog's answer wait for the PIN. Adding a new group of entries, and reading or
    // changing categories, stay open: the new-entry tab works while the rest is locked.
    JournalGate& journalGate() { return gate_; }

    // Journal
    StorageResult<std::vector<Month>> months() override;
    // The journal's search: at once (the command line), or away from the main thread with the
    // answer on the main queue (the window).
    StorageResult<std::vector<Record>> searchRecords(std::string_view text);
    void searchRecords(std::string text, SearchCompletion completion) override;
    StorageResult<std::vector<Day>> days(const Identifier<Month>& month) override;
    StorageResult<std::vector<Record>> dayRecords(const Identifier<Day>& day) override;
    StorageDone deleteMonth(const Identifier<Month>& month) override;
    StorageDone deleteDay(const Identifier<Day>& day) override;
    StorageDone deleteRecord(const Identifier<Record>& record) override;

    // Entry screen, pickers, note and date screens: the settings read at each call.
    bool isQuickInputEnabled() const override;
    bool isShakeToClearEnabled() const override;
    int noteFontSize() const override;
    DateInputType recordDateInputType() const override;
    DateInputType periodDateInputType() const override;
    StorageDone addRecord(const Record::Data& data) override;
    StorageDone updateRecord(const Identifier<Record>& record, const Record::Data& data) override;

    // Categories and subcategories
    StorageResult<std::vector<Category>> categories() override;
    StorageResult<std::vector<Category>> categoriesMatching(std::string_view text) override;
    StorageResult<std::vector<Subcategory>> subcategories(const Identifier<Category>& category) override;
    StorageResult<std::vector<Subcategory>> subcategoriesMatching(const Identifier<Category>& category,
                                                                 std::string_view text) override;
    std::optional<int> subcategoriesCount(const Identifier<Category>& category) override;
    std::optional<int> categoryRecordsCount(const Identifier<Category>& category) override;
    std::optional<int> subcategoryRecordsCount(const Identifier<Subcategory>& subcategory) override;
    StorageDone createCategory(std::string_view name) override;
    StorageDone renameCategory(const Identifier<Category>& category, std::string_view name) override;
    StorageDone deleteCategory(const Identifier<Category>& category) override;
    StorageDone createSubcategory(std::string_view name, const Identifier<Category>& category) override;
    StorageDone renameSubcategory(const Identifier<Subcategory>& subcategory, std::string_view name) override;
    StorageDone deleteSubcategory(const Identifier<Subcategory>& subcategory) override;

    // Import: the container's import service; fails (on the main queue) while there is none.
    void importFileData(std::string data, ImportPolicy policy, ImportOptions options, Progress progress,
                        Completion completion) override;

    // Entries for screens: the store's query with the answer on the main thread; a failure
    // gives an empty list. A cached answer comes at once, on the caller's thread.
    void fetchRecords(const RecordFetchPredicate& predicate, RecordsCompletion completion);
    // The entries of the saved report period and category filter, newest first, with the
    // predicate that selected them. The filter is by name: saved names are matched exactly
    // against today's categories; matching all of them, or a failed category read, means no
    // category filter; matching none of them (all renamed or deleted), a filter of no category,
    // which takes no entry.
    void fetchReportRecords(RecordsCompletion completion) override;
    // Stores the report's (or the export's) category filter; nothing removes it.
    void saveCategoryNames(const std::optional<std::vector<std::string>>& names,
                           CategoryPredicateScreen::Purpose purpose) override;
    std::optional<std::vector<std::string>> savedCategoryNames(CategoryPredicateScreen::Purpose purpose) const override;

    // The stored periods: the report's, and each purpose's for the period choice.
    PeriodType storedPeriodType() override;
    PeriodType storedPeriodType(Purpose purpose) const override;
    void storePeriodType(const PeriodType& value, Purpose purpose) override;

    // Statistics of report records, from the container's statistics service.
    Summary makeSummary(RecordRange records) override;
    Averages makeAverages(RecordRange records, int dayCount) override;
    GenericReportByCategories<Category> makeReportByCategories(RecordRange records, const Summary& summary) override;
    GenericReportByCategories<Subcategory> makeReportBySubcategories(RecordRange records,
                                                                     const Summary& summary) override;
    GenericReportByPeriods<Month> makeReportByMonths(RecordRange records) override;
    GenericReportByPeriods<Day> makeReportByDays(RecordRange records) override;

    // The lock, over the container's PIN storage, locker and biometric check. While the
    // application is locked, what is kept of the stored PIN (a stand-in saying why when it cannot
    // be read: the unlock screen stays); otherwise nothing.
    std::optional<StoredPinCode> pinCodeToUnlock() override;
    // None where the machine offers no biometric check.
    BiometryType availableBiometryType() override;
    // The completion is called once, on the main thread, unless the check is ended through the
    // handle first; without a biometric check it fails.
    BiometryCheck authenticateWithBiometry(BiometryCompletion completion) override;
    // Unlocks the application and tells whoever listens (see unlockObserver).
    void didUnlock() override;
    PinReading storedPinCode() override;
    std::expected<void, std::string> storePinCode(const std::optional<std::string>& pin) override;
    void lock() override;
    void unlock() override;
    // The check (and the count of wrong PINs) runs on the background queue; the answer comes on
    // the main queue, and not at all once the container has gone.
    void pinCodeMatches(const StoredPinCode& stored, std::string_view pin, PinCheckCompletion completion) override;
    bool isLocked();

    // Settings screen: the settings storage's.
    bool isCurrencyAmountFormat() const override;
    void toggleSetting(SettingsScreen::Item item) override;

    // Export: the file name, the mail program, the export pipeline, the save dialog.
    std::string makeExportFilename() override;
    bool canSendMail() override;
    void exportRecords(const RecordFetchPredicate& predicate, ExportPipeline::Progress progress,
                       ExportPipeline::Completion completion) override;
    std::expected<void, MailComposer::Error> composeMail(const MailMessage& message,
                                                          std::function<void()> failedLater) override;
    // Without a window to ask, the answer is no file (on the main queue).
    void chooseExportDestination(std::string suggestedName, std::string mimeType,
                                 FileSaveDialog::Completion completion) override;

    // Backups: the backup settings and the backup store.
    bool isBackupSyncEnabled() override;
    AutoBackupFrequency autobackupFrequency() override;
    void listBackupFiles(ListCompletion completion) override;
    const BackupFilenameService& backupFilenameService() override;
    void toggleBackupSetting(BackupSettingItem item) override;
    void saveBackupFile(std::string data, std::string filename, Done completion) override;
    void readBackupFile(std::string filename, ReadCompletion completion) override;
    void deleteBackupFile(std::string filename, Done completion) override;
    ImportDelegate& importDelegate() override { return *this; }

    // Batch changes: the store's batch question and change.
    StorageResult<std::vector<Record>> batchRecords(const BatchFetchPredicate& predicate) override;
    std::optional<StorageDone> applyBatchChange(const Identifier<Category>& category,
                                                const std::optional<Identifier<Subcategory>>& subcategory,
                                                const std::vector<Record>& records) override;

    // The journal's history: the store's, refused while locked (journalLocked, as the store's
    // failure), so nothing is read, undone or redone then.
    std::expected<std::vector<JournalStep>, StorageError> journalSteps() override;
    HistoryOutcome undoSteps(std::optional<std::int64_t> step, bool withLater) override;
    HistoryOutcome redoSteps(std::optional<std::int64_t> step) override;

    // The predicate fetchReportRecords uses, at this moment.
    RecordFetchPredicate reportPredicate();
    // The entries of a period type and (when given) of the categories of those names, at this
    // moment, matched as the saved filters are.
    RecordFetchPredicate predicate(const PeriodType& periodType,
                                   const std::optional<std::vector<std::string>>& categoryNames) override;

private:
    // Whether a deletion of this category or subcategory takes entries with it.
    bool takesEntries(const Identifier<Category>& category);
    bool takesEntries(const Identifier<Subcategory>& subcategory);

    JournalGate gate_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace purso

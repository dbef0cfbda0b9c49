/*
 * Sets the stage for the backup tests: real services over a store and a temporary folder, with
 * fakes for the clock, the device and the stored defaults. BackupTest owns these objects and
 * builds later members from earlier ones, so their order of declaration matters. BackupServices
 * stands between the backup flow and the services and passes each question or action on. Exports
 * and folder work use the queues inherited from ExchangeTest, so a test settles them before it
 * looks at results.
 */
#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unicode/locid.h>

#include "common/import/ImportServiceDelegate.h"
#include "exchange/BackupFolderService.h"
#include "exchange/DatedBackupFilenameService.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/FolderAutobackupService.h"
#include "exchange/backups/BackupFlow.h"
#include "model/DateService.h"
#include "model/PeriodStringFormatter.h"
#include "platform/BackupFolder.h"
#include "settings/UserDefaultsSettingsStorage.h"
#include "support/FakeClock.h"
#include "support/FakeDeviceInfo.h"
#include "support/InMemoryUserDefaults.h"
#include "text/LocalizedText.h"

namespace purso::testing {

// The backup flow's questions and actions answered over the real services, each by the one call
// the application makes: the settings, the backup store over a temporary folder, the
// export of the store's entries and the import into the store.
class BackupServices final : public BackupFlow::DataSource, public BackupFlow::ActionDelegate {
public:
    // The store, the backup service and the main queue are kept as references and must outlive
    // this object; the other four are shared.
    BackupServices(SqliteStore& store, BackupService& cloud,
                   std::shared_ptr<const BackupFilenameService> filenames,
                   std::shared_ptr<UserDefaultsSettingsStorage> settings,
                   std::shared_ptr<ExportService> exporter, std::shared_ptr<ImportDelegate> importer,
                   MainQueue& main)
        : store_(store),
          cloud_(cloud),
          filenames_(std::move(filenames)),
          settings_(std::move(settings)),
          exporter_(std::move(exporter)),
          importer_(std::move(importer)),
          main_(main) {}

    bool isBackupSyncEnabled() override { return settings_->isBackupSyncEnabled(); }
    AutoBackupFrequency autobackupFrequency() override { return settings_->autobackupFrequency(); }
    void listBackupFiles(ListCompletion completion) override {
        cloud_.listBackupFiles(std::move(completion));
    }
    // The reference stays valid as long as this object, which shares in owning the service.
    const BackupFilenameService& backupFilenameService() override { return *filenames_; }

    void toggleBackupSetting(BackupSettingItem item) override { settings_->toggleBackupSetting(item); }
    void exportRecords(const RecordFetchPredicate& predicate, ExportPipeline::Progress progress,
                       ExportPipeline::Completion completion) override {
        // The pipeline is a temporary that ends with this statement, while the completion may come
        // later from a queue. So run() itself has to keep alive what the work still needs.
        ExportPipeline(store_, exporter_, main_).run(predicate, std::move(progress), std::move(completion));
    }
    void saveBackupFile(std::string data, std::string filename, Done completion) override {
        cloud_.saveBackupFile(std::move(data), std::move(filename), std::move(completion));
    }
    void readBackupFile(std::string filename, ReadCompletion completion) override {
        cloud_.readBackupFile(std::move(filename), std::move(completion));
    }
    void deleteBackupFile(std::string filename, Done completion) override {
        cloud_.deleteBackupFile(std::move(filename), std::move(completion));
    }
    ImportDelegate& importDelegate() override { return *importer_; }

private:
    SqliteStore& store_;
    BackupService& cloud_;
    std::shared_ptr<const BackupFilenameService> filenames_;
    std::shared_ptr<UserDefaultsSettingsStorage> settings_;
    std::shared_ptr<ExportService> exporter_;
    std::shared_ptr<ImportDelegate> importer_;
    MainQueue& main_;
};

// A real store, a real backup folder and the backup services over them, in English (United
// States) for the texts and dates.
class BackupTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        setCurrentLanguage("en");
        UErrorCode status = U_ZERO_ERROR;
        // Changes the default locale of the whole process, which is why TearDown puts the saved
        // one back.
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        // The backup service is given the root of the temporary folder, while the backups lie in
        // Documents below it.
        std::filesystem::create_directories(documents);
    }

    void TearDown() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(savedLocale_, status);
    }

    // A file in the backup folder.
    void writeBackup(const std::string& name, const std::string& content = "") {
        // Binary mode keeps line breaks as given. The stream is a temporary, so the file is closed
        // when the statement ends; a file of the same name is overwritten.
        std::ofstream(documents / name, std::ios::binary) << content;
    }

    // A missing file and an empty one both give an empty string.
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The names in the backup folder, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> found;
        // Folders are listed as well as files, and the iterator throws when the backup folder is
        // missing.
        for (const auto& item : std::filesystem::directory_iterator(documents))
            found.push_back(item.path().filename().string());
        // A directory is read in no fixed order, so tests could not compare with a fixed list
        // without the sort.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Stands above the members made from its path, since members are built in the order of
    // declaration and destroyed in reverse.
    TempFolder cloud;
    std::filesystem::path documents = cloud / "Documents";
    // 2024-03-10 09:00 UTC, three hours later on the wall clock.
    FakeClock clock{*makeTimeStamp(2024, 3, 10, 9, 0, 0), *TimeZone::named("Europe/Moscow")};
    // Moscow is three hours ahead of UTC, so a backup made now is named 2024-03-10 12:00:00.
    std::shared_ptr<ClockDateService> dates = std::make_shared<ClockDateService>(clock);
    std::shared_ptr<DatedBackupFilenameService> filenames =
        std::make_shared<DatedBackupFilenameService>(
            dates, std::make_shared<FakeDeviceInfo>("Kitchen Pad"));
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    // Reads the same defaults object that a test writes to, so a test can store a value directly,
    // even one the settings would not write themselves.
    std::shared_ptr<UserDefaultsSettingsStorage> settings =
        std::make_shared<UserDefaultsSettingsStorage>(defaults);
    // Held by value, so code that wants a shared_ptr to it gets one that owns nothing.
    BackupFolderService backups{std::make_shared<DirectoryBackupFolder>(cloud.path()), queue,
                                       main};
    std::shared_ptr<CsvExportService> exportService =
        std::make_shared<CsvExportService>(converter, queue, main);

private:
    // Read when the fixture is constructed, before SetUp changes the default.
    icu::Locale savedLocale_ = icu::Locale::getDefault();
};

}  // namespace purso::testing

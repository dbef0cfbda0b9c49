#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "exchange/BackupFolderService.h"
#include "exchange/DatedBackupFilenameService.h"
#include "exchange/ExchangeDateFormatter.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/FolderAutobackupService.h"
#include "model/DateService.h"
#include "platform/BackupFolder.h"
#include "settings/SettingsKeys.h"
#include "settings/UserDefaultsSettingsStorage.h"
#include "support/FakeClock.h"
#include "support/FakeDeviceInfo.h"
#include "support/InMemoryUserDefaults.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;

// The real cloud service, counting how often the folder is listed.
class CountingBackupService final : public BackupService {
public:
    explicit CountingBackupService(BackupService& service) : service_(service) {}
    void listBackupFiles(std::function<void(Result<std::vector<std::string>>)> completion) override {
        ++listings;
        service_.listBackupFiles(std::move(completion));
    }
    void readBackupFile(std::string filename, std::function<void(Result<std::string>)> completion) override {
        service_.readBackupFile(std::move(filename), std::move(completion));
    }
    void saveBackupFile(std::string data, std::string filename,
                        std::function<void(Result<void>)> completion) override {
        ++saves;
        service_.saveBackupFile(std::move(data), std::move(filename), std::move(completion));
    }
    void deleteBackupFile(std::string filename, std::function<void(Result<void>)> completion) override {
        service_.deleteBackupFile(std::move(filename), std::move(completion));
    }
    int listings = 0;
    int saves = 0;

private:
    BackupService& service_;
};

class Autobackup : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        fs::create_directories(documents);
        autobackup = std::make_unique<FolderAutobackupService>(
            FolderAutobackupService::Services{
                backups, names, dates, settings, store.get(),
                std::make_shared<CsvExportService>(converter, queue, main)},
            queue, main);
    }

    // Runs one trigger to its end; returns what it wrote to the standard output.
    std::string run() {
        ::testing::internal::CaptureStdout();
        autobackup->performAutobackupIfNeeded();
        settle();
        EXPECT_FALSE(autobackup->isInProgress()) << "every way out clears the flag";
        return ::testing::internal::GetCapturedStdout();
    }

    // An empty backup file written `hours` before now (wall-clock time) by `deviceName`.
    std::string backup(double hours, const std::string& deviceName, bool automatic) {
        const std::string name = fmt::format(
            "{} ##5##{}{}.csv", ExchangeDateFormatter::string(dates->currentDate() - hours * 3600),
            deviceName, automatic ? "#AUTO#" : "");
        std::ofstream(documents / name) << "";
        return name;
    }

    std::vector<std::string> files() {
        std::vector<std::string> found;
        for (const auto& item : fs::directory_iterator(documents))
            found.push_back(item.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    // This device's automatic backups, oldest first.
    std::vector<std::string> own() {
        std::vector<std::string> found;
        for (const auto& name : files()) {
            const auto metadata = names->parseBackupFilename(name);
            if (metadata && metadata->isAutobackup && metadata->deviceName == "Kitchen Pad")
                found.push_back(name);
        }
        return found;
    }

    void addRecords() {
        const Category food = category("Food");
        add(-1, food, at(2024, 3, 1));
        add(-2, food, at(2024, 3, 2));
    }

    TempFolder cloud;
    fs::path documents = cloud / "Documents";
    // Wall-clock time runs three hours ahead of the instant.
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(*makeTimeStamp(2024, 3, 10, 9, 0, 0), *TimeZone::named("Europe/Moscow"));
    std::shared_ptr<ClockDateService> dates = std::make_shared<ClockDateService>(*clock);
    // Written untrimmed into names, read back trimmed: still this device's own backups.
    std::shared_ptr<FakeDeviceInfo> device = std::make_shared<FakeDeviceInfo>("  Kitchen Pad ");
    std::shared_ptr<DatedBackupFilenameService> names =
        std::make_shared<DatedBackupFilenameService>(dates, device);
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    std::shared_ptr<UserDefaultsSettingsStorage> settings =
        std::make_shared<UserDefaultsSettingsStorage>(defaults);
    BackupFolderService folder{std::make_shared<DirectoryBackupFolder>(cloud.path()), queue,
                                       main};
    std::shared_ptr<CountingBackupService> backups = std::make_shared<CountingBackupService>(folder);
    std::unique_ptr<FolderAutobackupService> autobackup;
};

TEST_F(Autobackup, WithCloudBackupsOffNothingIsListedOrWritten) {
    addRecords();
    ASSERT_TRUE(defaults->set(settingsKeys::kKeyICloudSync, false));
    run();
    EXPECT_EQ(backups->listings, 0);
    EXPECT_TRUE(files().empty());
}

TEST_F(Autobackup, KeepsTheNewestOfItsOwnAndWritesANewOneWhenDue) {
    addRecords();
    std::vector<std::string> mine;
    for (int i = 9; i >= 0; --i) mine.push_back(backup(25 + i, "  Kitchen Pad ", true));  // oldest first
    const std::string others[] = {backup(100, "Office PC", true), backup(101, "Office PC", true),
                                  backup(102, "Kitchen Pad", false), backup(103, "Kitchen Pad", false)};

    // Daily, ten kept: nothing goes, the eleventh is written.
    EXPECT_EQ(run(), "");
    ASSERT_EQ(own().size(), 11u);
    const std::string written = "2024-03-10 12:00:00 ##2##  Kitchen Pad #AUTO#.csv";
    EXPECT_EQ(own().back(), written);
    std::ifstream in(documents / written);
    std::string title, newest;
    std::getline(in, title);
    std::getline(in, newest);
    EXPECT_EQ(newest, "-2,Food,(null),(null),2024-03-02 12:00:00");  // newest first

    // A day later the oldest goes and a new one comes.
    clock->advance(86401);
    EXPECT_EQ(run(), mine.front() + "\ntrue\n");
    EXPECT_EQ(own().size(), 11u);
    for (const auto& name : others) EXPECT_TRUE(fs::exists(documents / name)) << name;
}

TEST_F(Autobackup, PrunesDownToTheLimitFromTheOldest) {
    addRecords();
    for (const std::int64_t limit : {10, 0}) {
        SCOPED_TRACE(limit);
        for (const auto& item : fs::directory_iterator(documents)) fs::remove(item.path());
        std::vector<std::string> mine;
        for (int i = 11; i >= 0; --i) mine.push_back(backup(1 + i, "Kitchen Pad", true));
        const std::string other = backup(50, "Office PC", true);
        ASSERT_TRUE(defaults->set(settingsKeys::kKeyICloudAutoBackupsCount, limit));

        std::string expected;
        for (std::size_t i = 12 - static_cast<std::size_t>(limit); i-- > 0;) expected += mine[i] + "\ntrue\n";
        EXPECT_EQ(run(), expected);  // newest of the pruned first
        EXPECT_EQ(own(), std::vector<std::string>(mine.end() - limit, mine.end()));
        EXPECT_TRUE(fs::exists(documents / other));
        // The newest backup, read before pruning, is an hour old: none is due.
        EXPECT_EQ(backups->saves, 0);
    }
}

TEST_F(Autobackup, ABackupIsDueOnlyWhenMoreThanTheIntervalHasPassed) {
    addRecords();
    const std::pair<std::int64_t, double> frequencies[] = {
        {0, 21600}, {1, 43200}, {2, 86400}, {3, 172800}, {7, 86400}};
    for (const auto& [stored, interval] : frequencies) {
        SCOPED_TRACE(stored);
        for (const auto& item : fs::directory_iterator(documents)) fs::remove(item.path());
        ASSERT_TRUE(defaults->set(settingsKeys::kKeyICloudAutoBackupFrequency, stored));
        backup(interval / 3600, "Kitchen Pad", true);  // exactly one interval ago, in wall-clock time
        run();
        EXPECT_EQ(own().size(), 1u);
        clock->advance(1);
        run();
        EXPECT_EQ(own().size(), 2u);
        clock->advance(1);
    }
}

TEST_F(Autobackup, TwoTriggersInARowMakeOneRun) {
    addRecords();
    autobackup->performAutobackupIfNeeded();
    autobackup->performAutobackupIfNeeded();
    EXPECT_TRUE(autobackup->isInProgress());
    settle();
    EXPECT_FALSE(autobackup->isInProgress());
    EXPECT_EQ(backups->listings, 1);
    EXPECT_EQ(own().size(), 1u);
}

TEST_F(Autobackup, AnEmptyJournalOrAMissingFolderWritesNothing) {
    run();
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(backups->listings, 1);

    addRecords();
    fs::remove_all(cloud.path());
    run();  // the listing fails: silently over
    EXPECT_EQ(backups->saves, 0);
}

}  // namespace
}  // namespace purso::testing

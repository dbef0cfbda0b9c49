// An import or a backup killed at any moment of its file work leaves the journal, or the backup
// folder, exactly as before or exactly as after, and nothing half-written that stays.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "exchange/BackupFolderService.h"
#include "exchange/CsvExportImportDataConverter.h"
#include "exchange/StoreImportService.h"
#include "model/DateFunctions.h"
#include "platform/BackupFolder.h"
#include "storage/SqliteStore.h"
#include "support/KillSwitch.h"
#include "support/ManualMainQueue.h"
#include "support/ManualQueue.h"
#include "support/StoreInFolder.h"
#include "support/TableDump.h"
#include "support/TempFolder.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;
using killswitch::runChild;

// The journal as the next start finds it: opened (recovering an interrupted change), closed, dumped.
std::string journalAfterRestart(const fs::path& folder) {
    {
        ManualQueue queue;
        if (!openStoreIn(folder, queue, fixedClockOptions())) return "the store does not open";
    }
    return dumpTables(folder / kStoreFileName);
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::directory_iterator(folder)) {
        std::ifstream in(item.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[item.path().filename().string()] = bytes.str();
    }
    return files;
}

// An exchange file of a few dozen entries over three categories.
std::string exchangeFile() {
    std::string text = "Sum,Category,Subcategory,Note,Date\n";
    for (int i = 0; i < 40; ++i)
        text += std::to_string(-(i + 1)) + ".5," + (i % 3 ? "Food" : "Travel") + "," + (i % 2 ? "Bakery" : "(null)") +
                ",note " + std::to_string(i) + ",2024-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 9) +
                " 12:00:00\n";
    return text;
}

class ExchangeKill : public ::testing::Test {
protected:
    fs::path copyOf(const fs::path& from, const std::string& name) {
        const fs::path folder = root / name;
        fs::copy(from, folder, fs::copy_options::recursive);
        return folder;
    }

    TempFolder root;
};

TEST_F(ExchangeKill, ReplacingImportIsWholeOrAbsent) {
    const fs::path base = root / "base";
    fs::create_directories(base);
    {
        ManualQueue queue;
        auto store = openStoreIn(base, queue, fixedClockOptions());
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->createCategory("Salary"));
        const Category salary = store->categories()->front();
        for (int month = 1; month <= 3; ++month)
            ASSERT_TRUE(store->addRecord({2500, salary, std::nullopt, std::nullopt, *makeTimeStamp(2023, month, 1, 9, 0, 0)}));
    }
    const std::string file = exchangeFile();
    auto operation = [&file](const fs::path& folder) {
        return [folder, &file](long armWith) {
            ManualQueue queue;
            ManualMainQueue main;
            auto store = openStoreIn(folder, queue, fixedClockOptions());
            if (!store) return false;
            StoreImportService importer(std::make_shared<CsvExportImportDataConverter>(), *store,
                                                 queue, main);
            killswitch::arm(armWith);
            const bool done = importer.importData(file, ImportPolicy::replace, {}).has_value();
            store.reset();
            return done;
        };
    };
    const std::string before = journalAfterRestart(copyOf(base, "before"));
    const fs::path whole = copyOf(base, "whole");
    const auto run = runChild(0, operation(whole));
    ASSERT_TRUE(run.succeeded) << "status " << run.rawStatus;
    const std::string after = journalAfterRestart(whole);
    ASSERT_NE(after, before);
    std::set<std::string> cleanFiles;
    for (const auto& [name, bytes] : filesIn(whole)) cleanFiles.insert(name);

    bool sawBefore = false, sawAfter = false;
    for (const long k : killswitch::killPoints(run.steps, 30, 20240305)) {
        const fs::path folder = copyOf(base, "killed-" + std::to_string(k));
        const auto killed = runChild(k, operation(folder));
        ASSERT_TRUE(killed.killed) << "step " << k << " of " << run.steps << ", status " << killed.rawStatus;
        const std::string left = journalAfterRestart(folder);
        sawBefore = sawBefore || left == before;
        sawAfter = sawAfter || left == after;
        EXPECT_TRUE(left == before || left == after) << "killed before step " << k << " of " << run.steps;
        std::set<std::string> names;
        for (const auto& [name, bytes] : filesIn(folder)) names.insert(name);
        EXPECT_EQ(names, cleanFiles) << "killed before step " << k << " of " << run.steps;
        fs::remove_all(folder);
    }
    EXPECT_TRUE(sawBefore && sawAfter) << "the kills fall both before and after the commit";
}

// "Backup now": the save of one backup file into the synced folder, next to an older backup.
class BackupKill : public ExchangeKill {
protected:
    void SetUp() override {
        fs::create_directories(base / "Documents");
        std::ofstream(base / "Documents" / kOlder, std::ios::binary) << "Sum,Category,Subcategory,Note,Date\n";
    }

    static std::function<bool(long)> save(const fs::path& cloud, const std::string& data) {
        return [cloud, data](long armWith) {
            ManualQueue background;
            ManualMainQueue main;
            BackupFolderService service(std::make_shared<DirectoryBackupFolder>(cloud), background, main);
            std::optional<BackupService::Result<void>> saved;
            killswitch::arm(armWith);
            service.saveBackupFile(data, kNewer, [&](auto result) { saved = result; });
            while (background.drain() + main.drain() > 0) {
            }
            return saved && *saved;
        };
    }

    // Starts the backup service again later, as the next launch does (it lists the folder).
    static void restartLater(const fs::path& cloud) {
        for (const auto& item : fs::directory_iterator(cloud / "Documents")) {
            const struct timespec dayAgo[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
            ::utimensat(AT_FDCWD, item.path().c_str(), dayAgo, 0);
        }
        ManualQueue background;
        ManualMainQueue main;
        BackupFolderService service(std::make_shared<DirectoryBackupFolder>(cloud), background, main);
        service.listBackupFiles([](auto) {});
    }

    static constexpr const char* kOlder = "2024-03-01 09:00:00 ##3##Kitchen Pad#AUTO#.csv";
    static constexpr const char* kNewer = "2024-03-05 14:07:09 ##40##Kitchen Pad.csv";
    fs::path base = root / "base";
    std::string data = exchangeFile();
};

TEST_F(BackupKill, FolderHoldsOnlyCompleteBackupsAndOurTemporaries) {
    const fs::path whole = copyOf(base, "whole");
    const auto run = runChild(0, save(whole, data));
    ASSERT_TRUE(run.succeeded) << "status " << run.rawStatus;
    const auto before = filesIn(base / "Documents");
    const auto after = filesIn(whole / "Documents");
    ASSERT_EQ(after.at(kNewer), data);

    bool sawTemporary = false;
    for (const long k : killswitch::killPoints(run.steps, 30, 20240305)) {
        const fs::path cloud = copyOf(base, "killed-" + std::to_string(k));
        ASSERT_TRUE(runChild(k, save(cloud, data)).killed) << "step " << k << " of " << run.steps;
        for (const auto& [name, bytes] : filesIn(cloud / "Documents")) {
            const bool complete = (before.contains(name) && before.at(name) == bytes) ||
                                  (after.contains(name) && after.at(name) == bytes);
            sawTemporary = sawTemporary || !complete;
            EXPECT_TRUE(complete || name.starts_with(".purso-"))
                << "killed before step " << k << " of " << run.steps << ": " << name << " holds " << bytes.size()
                << " bytes";
        }
        fs::remove_all(cloud);
    }
    EXPECT_TRUE(sawTemporary) << "some kills fall while the temporary file is written";
}

// A save killed before its rename leaves ".purso-save-*" behind, and only the backup store's
// removal of stale temporaries takes it away at the next start.
TEST_F(BackupKill, NextStartLeavesOnlyCompleteBackups) {
    const fs::path whole = copyOf(base, "whole");
    const auto run = runChild(0, save(whole, data));
    ASSERT_TRUE(run.succeeded) << "status " << run.rawStatus;
    const auto before = filesIn(base / "Documents");
    const auto after = filesIn(whole / "Documents");

    bool sawBefore = false, sawAfter = false;
    for (const long k : killswitch::killPoints(run.steps, 30, 20240305)) {
        const fs::path cloud = copyOf(base, "killed-" + std::to_string(k));
        ASSERT_TRUE(runChild(k, save(cloud, data)).killed) << "step " << k << " of " << run.steps;
        restartLater(cloud);
        const auto left = filesIn(cloud / "Documents");
        sawBefore = sawBefore || left == before;
        sawAfter = sawAfter || left == after;
        EXPECT_TRUE(left == before || left == after) << "killed before step " << k << " of " << run.steps
                                                     << ", the folder holds " << left.size() << " files";
        fs::remove_all(cloud);
    }
    EXPECT_TRUE(sawBefore && sawAfter) << "the kills fall both before and after the rename";
}

}  // namespace
}  // namespace purso::testing

#include <gtest/gtest.h>

#include "exchange/ExchangeDateFormatter.h"
#include "exchange/backups/AutomaticBackupRunner.h"
#include "exchange/backups/BackupFixture.h"
#include "settings/SettingsKeys.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;
using Kind = AutobackupOutcome::Kind;

class AutomaticBackup : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        service = std::make_unique<FolderAutobackupService>(
            FolderAutobackupService::Services{
                std::shared_ptr<BackupService>(std::shared_ptr<void>(), &backups), filenames, dates, settings,
                store.get(), exportService},
            queue, main);
    }

    // An automatic backup of this device written `hours` ago on the wall clock.
    std::string ownBackup(double hours) {
        const auto name = ExchangeDateFormatter::string(dates->currentDate() - hours * 3600) +
                          " ##5##Kitchen Pad#AUTO#.csv";
        writeBackup(name, "x");
        return name;
    }

    std::unique_ptr<FolderAutobackupService> service;
};

TEST_F(AutomaticBackup, RunsOnlyWhenDueAndSaysWhyWhenItFails) {
    const std::string written = "2024-03-10 12:00:00 ##1##Kitchen Pad#AUTO#.csv";
    struct Case {
        std::string name;
        std::function<void()> arrange;
        Kind kind;
        std::string reason;  // empty: no failure
    };
    std::vector<std::string> kept;  // what the folder holds after the run
    const std::vector<Case> cases = {
        {"due: no automatic backup of this device yet", [&] { kept = {written}; }, Kind::written, ""},
        {"not due: the last one is an hour old", [&] { kept = {ownBackup(1)}; }, Kind::notDue, ""},
        {"cloud backups off",
         [&] {
             ASSERT_TRUE(defaults->set(settingsKeys::kKeyICloudSync, false));
             kept = {};
         },
         Kind::disabled, ""},
        // Ten are kept: the oldest of eleven goes, but a folder that is not empty stands under
        // its name (what is inside reads as the same backup and goes).
        {"an old backup cannot be deleted",
         [&] {
             kept = {};
             for (int hours = 1; hours <= 10; ++hours) kept.push_back(ownBackup(hours));
             const auto oldest = ownBackup(11);
             fs::remove(documents / oldest);
             fs::create_directories(documents / oldest / "a");
             writeBackup(oldest + "/a/x", "x");
             kept.push_back(oldest);
             std::sort(kept.begin(), kept.end());
         },
         Kind::notDue, "An old automatic backup could not be deleted."},
        // Last: the service keeps the folder it resolved first, for the life of the process.
        {"the folder is missing", [&] { fs::remove_all(cloud.path()); }, Kind::failed,
         "The backup folder is missing or cannot be read."},
    };
    add(-1, category("Food"), at(2024, 3, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(defaults->set(settingsKeys::kKeyICloudSync, true));
        for (const auto& item : fs::directory_iterator(documents)) fs::remove_all(item.path());
        c.arrange();

        std::vector<AutomaticBackupReport> reports;
        AutomaticBackupRunner runner(*service,
                                     [&](const AutomaticBackupReport& report) { reports.push_back(report); });
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        runner.run();
        EXPECT_TRUE(reports.empty()) << "the answer comes on the main queue";
        settle();
        const auto diagnostics = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();

        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].outcome.kind, c.kind);
        EXPECT_EQ(reports[0].reason, c.reason);
        EXPECT_EQ(reports[0].failed(), !c.reason.empty());
        if (c.reason.empty())
            EXPECT_EQ(diagnostics, "");
        else
            EXPECT_NE(diagnostics.find(c.reason), std::string::npos) << diagnostics;
        if (fs::exists(documents)) EXPECT_EQ(files(), kept);
    }
}

}  // namespace
}  // namespace purso::testing

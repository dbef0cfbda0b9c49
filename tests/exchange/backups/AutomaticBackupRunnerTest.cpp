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
        service = std::make_unique<AutobackupServiceImplementation>(
            AutobackupServiceImplementation::Services{
                std::shared_ptr<ICloudService>(std::shared_ptr<void>(), &iCloud), filenames, dates, settings,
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

    std::unique_ptr<AutobackupServiceImplementation> service;
};

TEST_F(AutomaticBackup, RunsOnlyWhenDueAndSaysWhyWhenItFails) {
    const std::string written = "2024-03-10 12:00:00 ##1##Kitchen Pad#AUTO#.csv";
    struct Case {
        std::string name;
        std::function<void()> arrange;
        Kind kind;
        std::vector<std::string> files;
        std::string reason;
    };
    std::string recent;
    const std::vector<Case> cases = {
        {"due: no automatic backup of this device yet", [] {}, Kind::written, {written}, ""},
        {"not due: the last one is an hour old",
         [&] { recent = ownBackup(1); },
         Kind::notDue,
         {"recent"},
         ""},
        {"cloud backups off",
         [&] { ASSERT_TRUE(defaults->set(settingsKeys::kKeyICloudSync, false)); },
         Kind::disabled,
         {},
         ""},
        // Last: the service keeps the folder it resolved first, for the life of the process.
        {"the folder is missing",
         [&] { fs::remove_all(cloud.path()); },
         Kind::failed,
         {},
         "The backup folder is missing or cannot be read."},
    };
    add(-1, category("Food"), at(2024, 3, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(defaults->set(settingsKeys::kKeyICloudSync, true));
        for (const auto& item : fs::directory_iterator(documents)) fs::remove(item.path());
        c.arrange();

        std::vector<AutomaticBackupReport> reports;
        AutomaticBackupRunner runner(*service,
                                     [&](const AutomaticBackupReport& report) { reports.push_back(report); });
        ::testing::internal::CaptureStderr();
        runner.run();
        EXPECT_TRUE(reports.empty()) << "the answer comes on the main queue";
        settle();
        const auto diagnostics = ::testing::internal::GetCapturedStderr();

        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].outcome.kind, c.kind);
        EXPECT_EQ(reports[0].failed(), c.kind == Kind::failed);
        EXPECT_EQ(reports[0].reason, c.reason);
        if (c.reason.empty())
            EXPECT_EQ(diagnostics, "");
        else
            EXPECT_NE(diagnostics.find(c.reason), std::string::npos) << diagnostics;
        if (fs::exists(documents)) {
            auto expected = c.files;
            for (auto& name : expected)
                if (name == "recent") name = recent;
            EXPECT_EQ(files(), expected);
        }
    }
}

}  // namespace
}  // namespace purso::testing

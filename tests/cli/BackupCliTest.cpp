// The backup commands of the built purso-cli on a temporary backup folder: deleting a backup by
// its listed name, and the automatic backup's failures told as failures.
#include <gtest/gtest.h>

#include <fstream>

#include "cli/CliRunner.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class BackupCli : public ::testing::Test {
protected:
    void SetUp() override { cli.ok({"add", "12.50", "Food", "--date", "2024-03-05"}); }

    CliRunner cli;
};

TEST_F(BackupCli, DeleteRemovesTheBackupOfTheNameListed) {
    const std::string first = cli.ok({"--json", "backup", "now"}).json()["name"];
    std::ofstream(cli.cloudDocuments() / "notes.txt") << "mine";
    const auto other = "2024-01-01 10:00:00 ##4##Office PC#AUTO#.csv";
    std::ofstream(cli.cloudDocuments() / other) << "x";

    const auto deleted = cli.ok({"backup", "delete", first});
    EXPECT_EQ(deleted.out, "deleted " + first + "\n");
    EXPECT_EQ(namesIn(cli.cloudDocuments()), (std::vector<std::string>{other, "notes.txt"}));
    EXPECT_EQ(cli.ok({"--json", "backup", "delete", other}).json(), json({{"deleted", other}}));
    EXPECT_EQ(cli.ok({"--json", "backup", "list"}).json(), json::array());
}

TEST_F(BackupCli, DeleteRefusesNamesThatAreNoListedBackupAndDeletesNothing) {
    const std::string backup = cli.ok({"--json", "backup", "now"}).json()["name"];
    std::ofstream(cli.cloudDocuments() / "notes.txt") << "mine";
    fs::create_directory(cli.cloudDocuments() / "sub");
    std::ofstream(cli.cloudDocuments() / "sub" / backup) << "x";
    const auto before = namesIn(cli.cloudDocuments());

    struct Case {
        std::string name;
        int exitCode;
        std::string message;
    } cases[] = {
        {"2024-01-01 10:00:00 ##4##Nowhere.csv", 1, "unknown backup"},
        {"notes.txt", 1, "unknown backup"},
        {backup.substr(1), 1, "unknown backup"},  // not the exact name
        {"", 2, "no backup's name"},
        {"sub/" + backup, 2, "no backup's name"},
        {"../data/newPurso.sqlite", 2, "no backup's name"},
        {"..", 2, "no backup's name"},
        {cli.cloudDocuments().string() + "/" + backup, 2, "no backup's name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = cli.run({"backup", "delete", c.name});
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(namesIn(cli.cloudDocuments()), before);
    EXPECT_TRUE(fs::exists(cli.cloudDocuments() / "sub" / backup));
    EXPECT_TRUE(fs::exists(cli.store()));
}

TEST_F(BackupCli, AutomaticBackupTellsAFailureAsAFailureNeverAsNotDue) {
    // A run that wrote a backup a moment ago: the next one is not due.
    const std::string written = cli.ok({"--json", "backup", "auto"}).json()["written"];
    ASSERT_NE(written.find("##1##"), std::string::npos);
    const auto oldName = [&](int day) {
        return "2024-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + " 10:00:00 " +
               written.substr(written.find("##1##"));
    };

    struct Case {
        std::string name;
        std::function<void()> arrange;
        RunOptions options;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"the cloud folder is missing",
         [] {},
         {.environment = {"PURSO_CLOUD_DIR=" + (cli.root() / "gone").string()}},
         "the automatic backup failed"},
        // Ten of this device's automatic backups are kept: of thirteen, the three oldest go, but
        // two cannot: folders that are not empty stand under the oldest name (the listing goes
        // into them, and what is inside reads as the same backup).
        {"an old backup cannot be removed",
         [&] {
             fs::remove_all(cli.cloudDocuments() / oldName(1));
             fs::create_directories(cli.cloudDocuments() / oldName(1) / "a" / "b");
             for (int day = 2; day <= 10; ++day) std::ofstream(cli.cloudDocuments() / oldName(day)) << "x";
         },
         {},
         "could not be removed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool asJson : {false, true}) {
            c.arrange();
            std::vector<std::string> arguments{"backup", "auto"};
            if (asJson) arguments.insert(arguments.begin(), "--json");
            const auto result = cli.run(arguments, {}, c.options);
            EXPECT_EQ(result.exitCode, 1) << result.out;
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
            EXPECT_EQ(result.out.find("no automatic backup was due"), std::string::npos) << result.out;
        }
    }
    EXPECT_TRUE(fs::exists(cli.cloudDocuments() / written)) << "the newest stays";
}

}  // namespace
}  // namespace purso::testing

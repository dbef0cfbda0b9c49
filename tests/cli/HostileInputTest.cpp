// purso-cli under input and conditions a careless user or an attacker brings: output that cannot
// be written, files that are not files, endless or huge input, absurd amounts, a locked journal,
// a broken backup folder, temporary files of killed runs.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "cli/CliRunner.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// One message: a single line on stderr.
std::size_t lineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

void makeOld(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(2));
}

constexpr const char* kBackupName = "2024-01-01 00:00:00 ##1##Elsewhere.csv";

class HostileCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        cli.ok({"add", "12.50", "Food", "--date", "2024-03-05 10:00"});
        cli.ok({"add", "+1000", "Salary", "--date", "2024-03-20 09:00"});
    }

    // The journal as an exchange file, every entry.
    std::string journal() { return cli.ok({"export", "--period", "all"}).out; }

    // A journal whose export is larger than kSmallFileLimit, so that a file-size limit fails it
    // while the store's own files (not written by an export) stay usable.
    void addManyEntries() {
        std::string file = "Sum,Category,Subcategory,Note,Date";
        for (int i = 0; i < 2000; ++i) file += "\n-1,Food,(null),a note that takes room,2024-01-01 10:00:00";
        write(cli.root() / "many.csv", file);
        cli.ok({"import", (cli.root() / "many.csv").string(), "--policy", "add"});
    }
    static constexpr std::uint64_t kSmallFileLimit = 64 << 10;

    void enableCloudBackups() { write(cli.root() / "data" / "settings.json", R"({"kKeyICloudSync": true})"); }

    CliRunner cli;
};

TEST_F(HostileCliTest, OutputThatCannotBeWrittenFailsWithOneMessage) {
    const std::vector<std::vector<std::string>> commands = {
        {"journal"},          {"--json", "journal"}, {"journal", "2024-03"}, {"search", "12.5"},
        {"categories"},       {"report", "summary", "--period", "all"},    {"report", "categories", "--period", "all"},
        {"export", "--period", "all"}, {"backup", "list"},
    };
    cli.ok({"backup", "now"});
    for (const auto& command : commands) {
        const auto result = cli.run(command, {}, {.standardOutput = "/dev/full"});
        std::string text;
        for (const auto& a : command) text += a + " ";
        EXPECT_EQ(result.exitCode, 1) << text << result.err;
        EXPECT_EQ(lineCount(result.err), 1u) << text << result.err;
        EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << text << result.err;
    }
}

TEST_F(HostileCliTest, AnExportThatCannotBeWrittenKeepsTheOldFileAndLeavesNothingBehind) {
    addManyEntries();
    const fs::path out = cli.root() / "out.csv";
    write(out, "the old export");
    const auto result =
        cli.run({"export", "--period", "all", "-o", out.string()}, {}, {.fileSizeLimit = kSmallFileLimit});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(lineCount(result.err), 1u) << result.err;
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old export");
    for (const auto& item : fs::directory_iterator(cli.root()))
        EXPECT_EQ(item.path().filename().string().find("purso-tmp"), std::string::npos) << item.path();
}

TEST_F(HostileCliTest, ExportsAndBackupsAreTheOwnersAloneWhateverTheUmask) {
    const fs::path out = cli.root() / "out.csv";
    EXPECT_EQ(cli.run({"export", "--period", "all", "-o", out.string()}, {}, {.umask = 0}).exitCode, 0);
    const auto backup = cli.run({"--json", "backup", "now"}, {}, {.umask = 0});
    ASSERT_EQ(backup.exitCode, 0) << backup.err;
    for (const fs::path& file : {out, cli.cloudDocuments() / backup.json()["name"].get<std::string>()})
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
}

// Files that are no exchange file or that no process could hold: each fails the whole import with
// one message and leaves the journal as it was, or skips what it must and says so.
struct HostileFile {
    std::string name;
    std::function<std::vector<std::string>(const CliRunner&)> prepare;  // the command line
    RunOptions options;
    int exitCode;
    std::string message;
};

TEST_F(HostileCliTest, HostileFilesNeverChangeTheJournalHalfway) {
    const std::string title = "Sum,Category,Subcategory,Note,Date\n";
    const std::string hugeLine = std::string(2 << 20, 'x');
    const std::vector<HostileFile> cases = {
        {"a FIFO as a backup",
         [](const CliRunner& c) {
             fs::create_directories(c.cloudDocuments());
             ::mkfifo((c.cloudDocuments() / kBackupName).c_str(), 0600);
             return std::vector<std::string>{"backup", "restore", kBackupName, "--policy", "replace"};
         },
         {}, 1, "not a regular file"},
        {"a FIFO as a file",
         [](const CliRunner& c) {
             ::mkfifo((c.root() / "fifo").c_str(), 0600);
             return std::vector<std::string>{"import", (c.root() / "fifo").string(), "--policy", "add"};
         },
         {}, 1, "not a regular file"},
        {"endless zeros on stdin",
         [](const CliRunner&) { return std::vector<std::string>{"import", "-", "--policy", "replace"}; },
         {.standardInput = "/dev/zero"}, 1, "line 1 is longer than"},
        {"a line longer than any entry",
         [&](const CliRunner& c) {
             write(c.root() / "huge.csv", title + "-1,Food,(null),(null),2024-01-01 10:00:00\n" + hugeLine);
             return std::vector<std::string>{"import", (c.root() / "huge.csv").string(), "--policy", "replace"};
         },
         {}, 1, "line 3 is longer than"},
        {"a backup with a line longer than any entry",
         [&](const CliRunner& c) {
             fs::create_directories(c.cloudDocuments());
             const std::string name = "2024-01-02 00:00:00 ##1##Elsewhere.csv";
             write(c.cloudDocuments() / name, title + hugeLine);
             return std::vector<std::string>{"backup", "restore", name, "--policy", "replace"};
         },
         {}, 1, "line 2 is longer than"},
        {"a file whose reading fails",
         [](const CliRunner&) { return std::vector<std::string>{"import", "/proc/self/mem", "--policy", "replace"}; },
         {}, 1, "could not be read"},
        {"replace with a file without entries",
         [&](const CliRunner& c) {
             write(c.root() / "title.csv", title + "not,an,entry\n");
             return std::vector<std::string>{"import", (c.root() / "title.csv").string(), "--policy", "replace"};
         },
         {}, 1, "holds no entry"},
        {"a strict import of a file with an invalid line",
         [&](const CliRunner& c) {
             write(c.root() / "mixed.csv", title + "-1,Food,(null),(null),2024-01-01 10:00:00\n-2,Food\n");
             return std::vector<std::string>{"import", (c.root() / "mixed.csv").string(), "--policy", "add",
                                             "--strict"};
         },
         {}, 1, "line 3 is not an entry"},
    };
    const std::string before = journal();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = cli.run(c.prepare(cli), {}, c.options);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(lineCount(result.err), 1u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(journal(), before);
    }
}

TEST_F(HostileCliTest, AmountsNoEntryCouldHoldAreSkippedPerLineAndCounted) {
    const fs::path file = cli.root() / "amounts.csv";
    write(file,
          "Sum,Category,Subcategory,Note,Date\n"
          "inf,Food,(null),(null),2024-01-01 10:00:00\n"
          "-1e300,Food,(null),(null),2024-01-02 10:00:00\n"
          "nan,Food,(null),(null),2024-01-03 10:00:00\n"
          "1e17,Food,(null),(null),2024-01-04 10:00:00\n"
          "-9e16,Food,(null),(null),2024-01-05 10:00:00\n"
          "-2.5,Food,(null),(null),2024-01-06 10:00:00\n");
    const auto result = cli.run({"--json", "import", file.string(), "--policy", "replace"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json answer = result.json();  // diagnostics never mix with the JSON
    EXPECT_EQ(answer["imported"], 2);
    EXPECT_EQ(answer["skipped"], 4);
    EXPECT_EQ(answer["recordCount"], 2);
    EXPECT_NE(result.err.find("lines 2, 3, 4, 5"), std::string::npos) << result.err;

    const json summary = cli.ok({"--json", "report", "summary", "--period", "all"}).json();
    EXPECT_TRUE(summary["expenses"].is_number_float()) << summary;
    // A backup of them restores every entry.
    const std::string name = cli.ok({"--json", "backup", "now"}).json()["name"];
    const json restored = cli.ok({"--json", "backup", "restore", name, "--policy", "replace"}).json();
    EXPECT_EQ(restored["imported"], 2);
    EXPECT_EQ(restored["skipped"], 0);
}

TEST_F(HostileCliTest, GlobalOptionsAreTakenAfterTheSubcommand) {
    EXPECT_EQ(cli.ok({"report", "categories", "--period", "all", "--json"}).json()["expenses"].size(), 1u);
    EXPECT_EQ(cli.ok({"journal", "--json"}).json().size(), 1u);
    const fs::path other = cli.root() / "other";
    EXPECT_EQ(cli.ok({"journal", "--json", "--data-dir", other.string()}).json().size(), 0u);
}

TEST_F(HostileCliTest, ALockedJournalFailsWithOneMessageAndStaysAsItWas) {
    const fs::path file = cli.root() / "one.csv";
    write(file, "Sum,Category,Subcategory,Note,Date\n-1,Food,(null),(null),2024-01-01 10:00:00");
    const std::string before = journal();
    const std::string id = cli.ok({"--json", "search", "12.50"}).json().at(0)["id"];
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(cli.store().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const RunOptions shortWait{.environment = {"PURSO_STORE_BUSY_TIMEOUT_MS=50"}};
    for (const auto& command : std::vector<std::vector<std::string>>{
             {"add", "5", "Food"},
             {"import", file.string(), "--policy", "add"},
             {"import", file.string(), "--policy", "replace"},
             {"categories", "add", "Books"},
             {"categories", "rename", "Food", "Meals"},
             {"categories", "delete", "Food", "--with-entries"},
             {"categories", "merge", "Food", "Salary"},
             {"entry", "edit", id, "--amount", "3"},
             {"entry", "delete", id},
             {"undo"}}) {
        const auto result = cli.run(command, {}, shortWait);
        EXPECT_EQ(result.exitCode, 1) << command[0] << result.err;
        EXPECT_EQ(lineCount(result.err), 1u) << result.err;
        EXPECT_NE(result.err.find("in use by another program"), std::string::npos) << result.err;
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(journal(), before);
}

// The automatic backup's outcomes: each failure is one, with exit 1.
struct AutoBackupCase {
    std::string name;
    std::function<void(const CliRunner&)> prepare;
    RunOptions options;
    int exitCode;
    std::string message;
};

TEST_F(HostileCliTest, TheAutomaticBackupReportsEveryFailure) {
    addManyEntries();
    enableCloudBackups();
    const std::vector<AutoBackupCase> cases = {
        {"a missing cloud folder", [](const CliRunner& c) { fs::remove_all(c.root() / "cloud"); }, {}, 1,
         "could not be listed"},
        {"Documents is a file",
         [](const CliRunner& c) {
             fs::create_directories(c.root() / "cloud");
             write(c.cloudDocuments(), "not a folder");
         },
         {}, 1, "could not be listed"},
        {"a full disk", [](const CliRunner& c) { fs::remove_all(c.root() / "cloud"); fs::create_directories(c.root() / "cloud"); },
         {.fileSizeLimit = kSmallFileLimit}, 1, "could not be written"},
        {"a fresh install without a cloud folder", [](const CliRunner&) {}, {.environment = {"PURSO_CLOUD_DIR="}}, 0,
         "##2002##"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(cli);
        const auto result = cli.run({"backup", "auto"}, {}, c.options);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE((result.exitCode == 0 ? result.out : result.err).find(c.message), std::string::npos)
            << result.out << result.err;
        if (result.exitCode != 0) {
            EXPECT_EQ(lineCount(result.err), 1u) << result.err;
        }
    }
    EXPECT_TRUE(fs::is_directory(cli.root() / "data" / "Cloud" / "Documents"));
}

TEST_F(HostileCliTest, StaleTemporaryFilesOfKilledRunsAreRemovedAndOnlyThose) {
    struct Leftover {
        fs::path file;
        bool old;
        bool removed;
    };
    fs::create_directories(cli.cloudDocuments());
    const fs::path out = cli.root() / "out.csv";
    const std::vector<Leftover> leftovers = {
        {cli.cloudDocuments() / ".purso-save-a1B2c3", true, true},
        {cli.cloudDocuments() / ".purso-save-d4E5f6", false, false},  // maybe still being written
        {cli.cloudDocuments() / "purso-save-notes.txt", true, false},  // not ours
        {cli.root() / ".out.csv.purso-tmp-g7H8i9", true, true},
        {cli.root() / ".other.csv.purso-tmp-j1K2l3", true, false},  // another export's
    };
    for (const auto& leftover : leftovers) {
        write(leftover.file, "half a file");
        if (leftover.old) makeOld(leftover.file);
    }
    cli.ok({"backup", "list"});
    cli.ok({"export", "--period", "all", "-o", out.string()});
    for (const auto& leftover : leftovers) EXPECT_EQ(fs::exists(leftover.file), !leftover.removed) << leftover.file;
}

// The data folder's files are the journal's alone, whatever name reaches them: no export
// replaces one, no import reads one (an import of the journal would open it beside SQLite).
TEST_F(HostileCliTest, TheDataFoldersOwnFilesAreNeitherExportedOntoNorImported) {
    const fs::path data = cli.root() / "data";
    cli.ok({"settings", "set", "noteFontSize", "big"});
    fs::create_symlink(data / "newPurso.sqlite", cli.root() / "journal-link.csv");
    fs::create_hard_link(data / "settings.json", cli.root() / "settings-copy.csv");
    const std::string before = journal();
    const std::string settingsBefore = cli.ok({"settings", "--json"}).out;
    for (const fs::path& own : {data / "newPurso.sqlite", data / "newPurso.sqlite-wal", data / "newPurso.sqlite-shm",
                                data / "newPurso.sqlite-journal", data / "settings.json", data / "settings.json.lock",
                                data / "credentials.json", data / "credentials.json.lock",
                                cli.root() / "journal-link.csv", cli.root() / "settings-copy.csv",
                                cli.root() / "data" / "." / "newPurso.sqlite"}) {
        SCOPED_TRACE(own.string());
        const auto exported = cli.run({"export", "--period", "all", "-o", own.string()});
        EXPECT_EQ(exported.exitCode, 1) << exported.err;
        EXPECT_NE(exported.err.find("one of Purso's own files"), std::string::npos) << exported.err;
        EXPECT_EQ(lineCount(exported.err), 1u) << exported.err;
        const auto imported = cli.run({"import", own.string(), "--policy", "add"});
        EXPECT_EQ(imported.exitCode, 1) << imported.err;
        EXPECT_NE(imported.err.find("one of Purso's own files"), std::string::npos) << imported.err;
    }
    EXPECT_EQ(journal(), before);
    EXPECT_EQ(cli.ok({"settings", "--json"}).out, settingsBefore);
    EXPECT_FALSE(fs::exists(data / "credentials.json"));
}

// A slow writer into `import -` holds nobody up: the input is read to its end before the
// journal's write lock is taken, so another program's change goes through meanwhile.
TEST_F(HostileCliTest, AnImportFromAPipeThatHasNotEndedHoldsNoOtherWriterUp) {
    const fs::path pipe = cli.root() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    CliResult imported;
    std::thread importing([&] {
        imported = cli.run({"import", "-", "--policy", "add"}, {}, RunOptions{.standardInput = pipe});
    });
    {
        std::ofstream writer(pipe, std::ios::binary);
        writer << "Sum,Category,Subcategory,Note,Date";
        // Far more than a pipe holds: written only as the import reads.
        for (int i = 0; i < 20000; ++i) writer << "\n-1,Piped,(null),line " << i << ",2024-02-01 10:00:00";
        writer.flush();
        const auto added = cli.run({"add", "7", "Food", "--note", "meanwhile"}, {},
                                   RunOptions{.environment = {"PURSO_STORE_BUSY_TIMEOUT_MS=200"}});
        EXPECT_EQ(added.exitCode, 0) << added.err;
    }
    importing.join();
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.out.find("imported 20000 entries"), std::string::npos) << imported.out;
    EXPECT_EQ(cli.ok({"search", "meanwhile", "--json"}).json().size(), 1u);
}

}  // namespace
}  // namespace purso::testing

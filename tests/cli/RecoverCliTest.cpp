// The built purso-cli on a journal it cannot open: one message with the reason and the way on,
// and `recover`, which keeps the old files aside and restores a backup into a new journal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "cli/CliRunner.h"
#include "support/ConnectedProcess.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Reads in binary, so two snapshots compare byte for byte. A file that cannot be opened gives an
// empty string, so a check against known text also fails when the file is gone.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A directory iterator promises no order, so the names are sorted to let two listings be compared
// with ==. The list is complete before it is returned, which lets callers remove files while they
// loop over it.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Serves both as a file name in the backup folder and as the argument of `recover`. Its 2020 date
// puts it behind the backup that SetUp makes.
constexpr const char* kOlderBackup = "2020-01-01 10:00:00 ##1##Old PC.csv";

class RecoverCli : public ::testing::Test {
protected:
    // The two backups differ in size, so a test can tell which one was restored: the newest holds
    // the two entries added here, the older one a single row with the note "old".
    void SetUp() override {
        cli.ok({"add", "12.50", "Food", "--date", "2024-03-05", "--note", "lunch"});
        cli.ok({"add", "3", "Transport", "--date", "2024-03-06", "--note", "bus"});
        newest = cli.ok({"--json", "backup", "now"}).json()["name"];
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the next command runs.
        std::ofstream(cli.cloudDocuments() / kOlderBackup) << "Sum,Category,Subcategory,Note,Date\n"
                                                              "-99,Books,(null),old,2019-12-30 12:00:00\n";
    }

    // Garbage over the journal's first 100 bytes, and a log beside it.
    void damageJournal() {
        // Opening for reading and writing keeps the rest of the file. With std::ios::out alone the
        // journal would be emptied first, and the damage would be of another kind.
        std::fstream file(cli.store(), std::ios::in | std::ios::out | std::ios::binary);
        file.write(std::string(100, '#').data(), 100);
        file.close();
        std::ofstream(cli.store().string() + "-wal", std::ios::binary) << "the journal's log";
    }

    CliRunner cli;
    std::string newest;
};

TEST_F(RecoverCli, AJournalThatCannotBeOpenedIsLeftAsItWasAndTheMessageNamesTheWayOn) {
    damageJournal();
    // Taken after the damage: what must survive the refused open is the broken file, byte for
    // byte.
    const auto before = contents(cli.store());
    const auto failed = cli.run({"journal"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_THAT(failed.err, HasSubstr(cli.store().string()));
    EXPECT_THAT(failed.err, HasSubstr("left untouched"));
    EXPECT_THAT(failed.err, HasSubstr("Run 'purso-cli recover'"));
    EXPECT_THAT(failed.err, HasSubstr(newest));
    // Exactly one line break means the reason and the advice arrive as a single line, not as one
    // error on top of another.
    EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << "one message: " << failed.err;
    EXPECT_EQ(contents(cli.store()), before);
    EXPECT_EQ(contents(cli.store().string() + "-wal"), "the journal's log");

    // Without a backup there is nothing to point to.
    for (const auto& name : namesIn(cli.cloudDocuments())) fs::remove(cli.cloudDocuments() / name);
    const auto noBackup = cli.run({"journal"});
    EXPECT_EQ(noBackup.exitCode, 1);
    EXPECT_THAT(noBackup.err, HasSubstr("There is no backup in " + cli.cloudDocuments().string()));
    EXPECT_THAT(noBackup.err, Not(HasSubstr("recover")));
}

TEST_F(RecoverCli, RecoverKeepsTheOldFilesAsideAndRestoresTheNewestOrTheNamedBackup) {
    damageJournal();
    // Read before `recover` runs, because afterwards a new journal stands at the same path.
    const auto damaged = contents(cli.store());
    const auto recovered = cli.ok({"recover"});
    const auto data = cli.store().parent_path();
    std::string aside;
    // The log and the index set aside carry the same mark in their names, so both endings are
    // skipped to find the journal itself.
    for (const auto& name : namesIn(data))
        if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm"))
            aside = (data / name).string();
    // Stops here when nothing was found, since the checks below build the log's path from this
    // name.
    ASSERT_FALSE(aside.empty()) << recovered.out;
    EXPECT_EQ(contents(aside), damaged);
    // The log's new name is the journal's new name plus "-wal", so the two still belong together
    // after the move.
    EXPECT_EQ(contents(aside + "-wal"), "the journal's log");
    EXPECT_THAT(recovered.out, HasSubstr(aside));
    EXPECT_THAT(recovered.out, HasSubstr(aside + "-wal"));
    EXPECT_THAT(recovered.out, HasSubstr("restored 2 entries from '" + newest + "'"));
    EXPECT_EQ(cli.ok({"search", "lunch"}).out.empty(), false);
    EXPECT_EQ(cli.ok({"--json", "categories"}).json().size(), 2u);

    // Again, from the older backup named, for a script.
    damageJournal();
    // The journal damaged this time is the one just restored. One restored entry instead of two
    // shows that the named backup was used and not the newest.
    const auto named = cli.ok({"--json", "recover", kOlderBackup}).json();
    EXPECT_EQ(named["backup"], kOlderBackup);
    EXPECT_EQ(named["restored"], 1);
    EXPECT_EQ(named["journal"], cli.store().string());
    ASSERT_EQ(named["setAside"].size(), 3u) << "the journal, the log and the index the refused open made";
    for (const auto& file : named["setAside"]) EXPECT_TRUE(fs::exists(file.get<std::string>())) << file;
    // The note "old" occurs only in the older backup's row, so one hit proves that its content
    // reached the new journal.
    EXPECT_EQ(cli.ok({"--json", "search", "old"}).json().size(), 1u);
    EXPECT_TRUE(fs::exists(aside)) << "an earlier damaged file is never replaced";
}

// In this table a refused recovery exits with 1 and arguments that cannot be a single backup name
// exit with 2.
TEST_F(RecoverCli, RecoverRefusesWhenThereIsNothingToDoAndChangesNothing) {
    struct Case {
        const char* name;
        bool damage;
        std::vector<std::string> arguments;
        bool removeBackups;
        int exitCode;
        std::string says;
    } cases[] = {
        {"a journal that opens", false, {"recover"}, false, 1, "nothing to recover"},
        {"no backup", true, {"recover"}, true, 1, "there is no backup in "},
        {"an unknown backup", true, {"recover", "2024-01-01 10:00:00 ##4##Nowhere.csv"}, false, 1, kOlderBackup},
        {"a path", true, {"recover", "../data/newPurso.sqlite"}, false, 2, "no backup's name"},
        {"two names", true, {"recover", "a", "b"}, false, 2, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own runner, so damage or removed backups in one case cannot reach the
        // next.
        CliRunner fresh;
        fresh.ok({"add", "12.50", "Food"});
        fresh.ok({"backup", "now"});
        std::ofstream(fresh.cloudDocuments() / kOlderBackup) << "Sum,Category,Subcategory,Note,Date\n";
        if (c.removeBackups)
            for (const auto& name : namesIn(fresh.cloudDocuments())) fs::remove(fresh.cloudDocuments() / name);
        // The block ends the stream's life, which writes the garbage out before the snapshot below
        // is read.
        if (c.damage) {
            std::fstream file(fresh.store(), std::ios::in | std::ios::out | std::ios::binary);
            file.write(std::string(100, '#').data(), 100);
        }
        const auto before = contents(fresh.store());
        // The bytes alone would not show a stray copy, so the folder's names are compared too: a
        // refusal may neither set a file aside nor leave a new one.
        const auto namesBefore = namesIn(fresh.store().parent_path());
        const auto result = fresh.run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, HasSubstr(c.says));
        EXPECT_EQ(contents(fresh.store()), before);
        EXPECT_EQ(namesIn(fresh.store().parent_path()), namesBefore);
    }
}

TEST_F(RecoverCli, RecoverRefusesWhileAnotherProgramHasTheJournalOpen) {
    // A journal of a newer version: refused here, while another program reads it.
    {
        // The user version lies in the database file itself, so the journal stays intact and is
        // refused only for its number. The connection is closed before the snapshot, leaving the
        // other process as the one that holds the file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(cli.store().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const auto before = contents(cli.store());
    ConnectedProcess other(cli.store());
    ASSERT_TRUE(other.connected());
    // Listed after the other process has connected, because an open connection can keep files of
    // its own beside the journal. A listing made earlier could differ without `recover` having
    // done anything.
    const auto names = namesIn(cli.store().parent_path());

    const auto refused = cli.run({"recover"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err, HasSubstr("newer version"));
    EXPECT_THAT(refused.err, HasSubstr("Another program has the journal open"));
    EXPECT_EQ(contents(cli.store()), before);
    EXPECT_EQ(namesIn(cli.store().parent_path()), names);

    // Once the other process has ended, the same command succeeds, so the open connection was what
    // stood in the way.
    other.end();
    EXPECT_EQ(cli.run({"recover"}).exitCode, 0);
}

}  // namespace
}  // namespace purso::testing

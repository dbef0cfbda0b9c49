// The recovery from a journal that cannot be opened, on real files: its files set aside together,
// the newest backup restored into a new journal, refused while another process has it open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "app/AllDependencies.h"
#include "app/JournalRecovery.h"
#include "storage/MakeMainContext.h"
#include "support/AppTestPorts.h"
#include "support/ConnectedProcess.h"
#include "support/TempFolder.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Binary mode keeps line ends as they are. A file that is missing or cannot be read gives an empty
// string, so comparing with a non-empty text also shows that the file is there.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An exchange file of entries with these notes, one a day from 2024-03-01.
std::string exchangeFile(const std::vector<std::string>& notes) {
    // The notes a and b give -1 with note a on 2024-03-01 and -2 with note b on 2024-03-02. The
    // day is written after a fixed 0, so at most nine notes make valid dates.
    std::string text = "Sum,Category,Subcategory,Note,Date\n";
    for (std::size_t i = 0; i < notes.size(); ++i)
        text += "-" + std::to_string(i + 1) + ",Food,(null)," + notes[i] + ",2024-03-0" + std::to_string(i + 1) +
                " 12:00:00\n";
    return text;
}

class JournalRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        fs::create_directories(data);
        fs::create_directories(documents);
    }

    // The name is written as given: its count between the ## marks is not taken from the notes,
    // and the caller keeps the two in step or, as in the failed restore, does not.
    void writeBackup(const std::string& name, const std::vector<std::string>& notes) {
        std::ofstream(documents / name, std::ios::binary) << exchangeFile(notes);
    }

    // The journal file, damaged, beside a log and a shared-memory file of its own.
    void damageJournal() {
        // The 100 x characters stand where SQLite expects its file header, so it cannot take this
        // file for a database.
        std::ofstream(journal, std::ios::binary) << std::string(100, 'x') << "the rest of a journal";
        std::ofstream(journal.string() + "-wal", std::ios::binary) << "its log";
        std::ofstream(journal.string() + "-shm", std::ios::binary) << "its index";
    }

    // Sorted, so the result does not depend on the order of the store. Each record must have a
    // note, as it is dereferenced unchecked.
    std::vector<std::string> storedNotes(AllDependencies& dependencies) {
        std::vector<std::string> notes;
        const auto records = dependencies.storage().allRecords();
        for (const auto& record : *records.value()) notes.push_back(*record.data.note);
        std::sort(notes.begin(), notes.end());
        return notes;
    }

    // The order matters: members are initialised from the top, and each path is built from one
    // above it, as recovery is from journal and cloud.
    TempFolder folder;
    fs::path data = folder / "data";
    fs::path cloud = folder / "cloud";
    fs::path documents = cloud / "Documents";
    fs::path journal = data / kStoreFileName;
    JournalRecovery recovery{journal, cloud};
    AppTestPorts fakes;
};

TEST_F(JournalRecoveryTest, SetsTheFilesAsideTogetherAndRestoresTheNewestBackupByTheDateInItsName) {
    // Written newest first, so neither the order of writing nor of listing makes it the newest.
    writeBackup("2024-05-02 09:00:00 ##3##Laptop.csv", {"may a", "may b", "may c"});
    writeBackup("2024-04-30 21:15:00 ##2##Laptop#AUTO#.csv", {"april a", "april b"});
    writeBackup("2023-12-31 23:59:59 ##1##Office PC.csv", {"december"});
    std::ofstream(documents / "notes.csv") << exchangeFile({"not a backup"});
    damageJournal();
    // Read before the recovery, as the bytes to find again under the new name.
    const std::string journalBefore = contents(journal);

    // notes.csv holds a valid entry but has no backup's name, so three of the four files count.
    const auto backups = recovery.backups();
    ASSERT_EQ(backups.size(), 3u);
    EXPECT_EQ(backups[0].backup.filename, "2024-05-02 09:00:00 ##3##Laptop.csv");
    EXPECT_EQ(backups[1].backup.filename, "2024-04-30 21:15:00 ##2##Laptop#AUTO#.csv");
    EXPECT_EQ(backups[2].backup.filename, "2023-12-31 23:59:59 ##1##Office PC.csv");
    EXPECT_THAT(recoveryBackupText(backups[0]), HasSubstr("Laptop"));
    EXPECT_THAT(recoveryBackupText(backups[0]), HasSubstr("3 entries"));

    std::unique_ptr<AllDependencies> opened;
    std::vector<double> progress;
    const auto recovered = recovery.recover(
        *recovery.newestBackup(),
        [&]() -> AllDependencies& {
            // The new journal is made only once every old file is aside.
            EXPECT_FALSE(fs::exists(journal));
            EXPECT_FALSE(fs::exists(journal.string() + "-wal"));
            // Kept outside the lambda because recover() goes on using the returned reference while
            // it restores into the new journal.
            opened = std::make_unique<AllDependencies>(fakes.ports(data));
            return *opened;
        },
        [&](double fraction) { progress.push_back(fraction); });
    ASSERT_TRUE(recovered) << recoveryFailureText(recovered.error());
    EXPECT_EQ(recovered->restored, 3u);

    const auto& aside = recovered->setAside;
    EXPECT_THAT(aside.journal.filename().string(), HasSubstr("newPurso.sqlite.damaged-"));
    EXPECT_EQ(aside.journal.parent_path(), data);
    // The journal comes first, then its companions, which keep their -shm and -wal endings after
    // the new name, so the three still belong together.
    EXPECT_THAT(aside.files, ElementsAre(aside.journal, aside.journal.string() + "-shm", aside.journal.string() + "-wal"));
    EXPECT_EQ(contents(aside.journal), journalBefore);
    EXPECT_EQ(contents(aside.journal.string() + "-wal"), "its log");
    EXPECT_EQ(contents(aside.journal.string() + "-shm"), "its index");

    EXPECT_THAT(storedNotes(*opened), ElementsAre("may a", "may b", "may c"));
    EXPECT_FALSE(progress.empty());
    // The journal opens the usual way from now on.
    opened.reset();
    AllDependencies again(fakes.ports(data));
    EXPECT_THAT(storedNotes(again), ElementsAre("may a", "may b", "may c"));
}

// The three damaged files move away before the restore begins, so a backup without entries fails
// at a point where they are no longer in their old place; the error has to name them.
TEST_F(JournalRecoveryTest, AFailedRestoreKeepsTheFilesAsideAndNamesThem) {
    writeBackup("2024-05-02 09:00:00 ##3##Laptop.csv", {});  // holds no entry
    damageJournal();
    std::unique_ptr<AllDependencies> opened;
    const auto recovered = recovery.recover(
        *recovery.newestBackup(),
        [&]() -> AllDependencies& {
            opened = std::make_unique<AllDependencies>(fakes.ports(data));
            return *opened;
        },
        {});
    ASSERT_FALSE(recovered);
    EXPECT_EQ(recovered.error().kind, RecoveryFailure::Kind::restoreFailed);
    ASSERT_EQ(recovered.error().setAside.size(), 3u);
    for (const auto& file : recovered.error().setAside) EXPECT_TRUE(fs::exists(file)) << file;
    const auto text = recoveryFailureText(recovered.error());
    EXPECT_THAT(text, HasSubstr(recovered.error().setAside.front().string()));
    EXPECT_THAT(text, HasSubstr("holds no entry"));
}

TEST_F(JournalRecoveryTest, OffersNoBackupWhereThereIsNone) {
    EXPECT_FALSE(recovery.newestBackup()) << "an empty folder";
    std::ofstream(documents / "notes.csv") << exchangeFile({"not a backup"});
    // A folder under a backup's name must not be offered as a file.
    fs::create_directory(documents / "2024-05-02 09:00:00 ##3##Laptop.csv");
    EXPECT_FALSE(recovery.newestBackup()) << "no file named as a backup";
    EXPECT_FALSE(JournalRecovery(journal, folder / "nowhere").newestBackup()) << "no backup folder";
    EXPECT_FALSE(JournalRecovery(journal, std::nullopt).newestBackup()) << "no backup folder named";
    EXPECT_FALSE(fs::exists(folder / "nowhere")) << "looking makes no folder";
}

TEST_F(JournalRecoveryTest, RefusesWhileAnotherProcessHasTheJournalOpen) {
    writeBackup("2024-05-02 09:00:00 ##1##Laptop.csv", {"may"});
    {
        // A journal of a newer version, in WAL mode: this build refuses it, another program may use it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(journal.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE Future(x); PRAGMA user_version = 99",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closing the last connection writes the log back into the file and removes it, so the
        // bytes read next are the whole journal. WAL mode itself is recorded in the file and
        // remains.
        sqlite3_close(db);
    }
    const std::string before = contents(journal);

    ConnectedProcess other(journal);
    ASSERT_TRUE(other.connected());
    // Refused before the first file is moved: the error names no file set aside, and the bytes and
    // names in the folder are as before.
    const auto refused = recovery.setJournalAside();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, RecoveryFailure::Kind::inUse);
    EXPECT_TRUE(refused.error().setAside.empty());
    EXPECT_EQ(contents(journal), before);
    for (const auto& item : fs::directory_iterator(data))
        EXPECT_THAT(item.path().filename().string(), ::testing::Not(HasSubstr("damaged"))) << "nothing was moved";

    other.end();
    // The same call succeeds once the other process has ended, so the refusal left nothing behind
    // that blocks a later try.
    const auto setAside = recovery.setJournalAside();
    ASSERT_TRUE(setAside) << recoveryFailureText(setAside.error());
    EXPECT_EQ(contents(setAside->journal), before);
    EXPECT_FALSE(fs::exists(journal));
}

}  // namespace
}  // namespace purso::testing

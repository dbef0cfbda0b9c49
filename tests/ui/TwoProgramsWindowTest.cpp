// The window and the built purso-cli on one journal, as a user runs them side by side: a command
// that ends leaves the window's journal whole (its log files in place, its locks held), and each
// program sees what the other wrote.
#include <QProcess>
#include <QProcessEnvironment>

#include "WindowFixture.h"
#include "platform/DataFolderFiles.h"
#include "support/PosixLocks.h"

namespace purso::testing {
namespace {

class TwoProgramsWindowTest : public WindowTest {
protected:

    std::filesystem::path journal() const { return folder.path() / kJournalFileName; }
};

TEST_F(TwoProgramsWindowTest, CommandsThatEndBesideTheWindowLeaveItsJournalWholeAndBothSeeEachOther) {
    // The journal of an earlier day, as the window usually finds it.
    cli({"add", "1", "Gifts", "--note", "yesterday"});
    start(true);
    const std::size_t before = storedNotes().size();
    for (const QStringList& command : {QStringList{"report", "summary"}, QStringList{"journal"},
                                       QStringList{"add", "4.50", "Food", "--note", "from the command line"}}) {
        cli(command);
        SCOPED_TRACE(command.join(' ').toStdString());
        EXPECT_TRUE(holdsJournalLocks(journal())) << "the window still holds the journal";
        EXPECT_TRUE(std::filesystem::exists(journal().string() + "-wal"));
        EXPECT_TRUE(std::filesystem::exists(journal().string() + "-shm"));
    }
    // The window's change reaches the file that the next command reads, and the other way round.
    add(-9, "Food", at(2024, 2, 2), "from the window");
    EXPECT_NE(cli({"search", "from the window"}).indexOf(QStringLiteral("from the window")), -1);
    EXPECT_EQ(storedNotes().size(), before + 2);
}

}  // namespace
}  // namespace purso::testing

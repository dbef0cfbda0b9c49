// Which paths name one of the data folder's own files, whatever name reaches them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/DataFolderFiles.h"
#include "platform/PrivateFiles.h"
#include "support/TempFolder.h"

namespace purso {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderFiles, TheApplicationsOwnFilesAreKnownThroughAnyPath) {
    testing::TempFolder data;
    testing::TempFolder elsewhere;
    fs::create_directories(data.path() / "sub");
    fs::create_directory_symlink(data.path(), data.path() / "sub" / "up");
    std::ofstream(data / "newPurso.sqlite") << "journal";
    std::ofstream(data / "settings.json") << "{}";
    std::ofstream(elsewhere / "other.csv") << "x";
    fs::create_symlink(data / "newPurso.sqlite", elsewhere / "journal-link.csv");
    fs::create_hard_link(data / "settings.json", elsewhere / "settings-copy.json");
    fs::create_symlink(elsewhere / "other.csv", elsewhere / "plain-link.csv");
    struct Case {
        fs::path path;
        bool own;
    };
    const Case cases[] = {
        // By name in the data folder, there or not yet there.
        {data / "newPurso.sqlite", true},
        {data / "newPurso.sqlite-wal", true},
        {data / "newPurso.sqlite-shm", true},
        {data / "newPurso.sqlite-journal", true},
        {data / "settings.json", true},
        {data / "settings.json.lock", true},
        {data / "credentials.json", true},
        {data / "credentials.json.lock", true},
        {data / "window.lock", true},
        {data / "window.socket", true},
        {data.path() / "sub" / ".." / "newPurso.sqlite", true},
        {data.path() / "sub" / "up" / "newPurso.sqlite-wal", true},
        // By identity from anywhere: a link, a second hard name.
        {elsewhere / "journal-link.csv", true},
        {elsewhere / "settings-copy.json", true},
        // Not ours.
        {data / "export.csv", false},
        {data.path() / "sub" / "newPurso.sqlite", false},
        {data.path() / "Cloud" / "settings.json", false},
        {elsewhere / "other.csv", false},
        {elsewhere / "plain-link.csv", false},
        {elsewhere / "newPurso.sqlite", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isOwnDataFile(data.path(), c.path), c.own) << c.path;
}

// A lock file is never reached through a link: a planted link neither makes a file where it
// leads nor changes the mode of the file there.
TEST(DataFolderFiles, ALockFileThatIsALinkIsRefusedAndNotFollowed) {
    testing::TempFolder data;
    testing::TempFolder elsewhere;
    std::ofstream(elsewhere / "victim") << "x";
    ::chmod((elsewhere / "victim").c_str(), 0644);
    fs::create_symlink(elsewhere / "victim", data / "settings.json.lock");
    fs::create_symlink(elsewhere / "made-through-link", data / "credentials.json.lock");
    EXPECT_FALSE(FileLock::acquire(data / "settings.json.lock"));
    EXPECT_FALSE(FileLock::acquire(data / "credentials.json.lock"));
    EXPECT_EQ(fs::status(elsewhere / "victim").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(fs::exists(elsewhere / "made-through-link"));
}

}  // namespace
}  // namespace purso

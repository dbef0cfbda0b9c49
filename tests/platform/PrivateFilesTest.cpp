#include "platform/PrivateFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/TempFolder.h"

namespace purso {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

std::size_t entryCount(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(PrivateFiles, FoldersAndFilesAreTheOwnersOnlyWhateverTheUmask) {
    for (const mode_t mask : {mode_t{022}, mode_t{0}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        testing::TempFolder folder;
        fs::permissions(folder.path(), fs::perms(0755));
        const fs::path data = folder / "a" / "b";
        const mode_t previous = ::umask(mask);
        const auto made = ensurePrivateFolder(data / "");
        const auto written = made ? writeFileAtomically(data / "file", "bytes") : made;
        ::umask(previous);
        ASSERT_TRUE(written) << written.error().message;
        EXPECT_EQ(modeOf(folder / "a"), 0700u);
        EXPECT_EQ(modeOf(data), 0700u);
        EXPECT_EQ(modeOf(data / "file"), 0600u);
        // A folder that was there before keeps its mode.
        EXPECT_EQ(modeOf(folder.path()), 0755u);
    }
}

TEST(PrivateFiles, FailuresLeaveNothingBehind) {
    testing::TempFolder folder;
    std::ofstream(folder / "plain") << "x";
    EXPECT_FALSE(ensurePrivateFolder(folder / "plain"));
    EXPECT_FALSE(ensurePrivateFolder(folder / "plain" / "below"));

    // A folder cannot be replaced by a file: the rename fails and the temporary file goes.
    fs::create_directory(folder / "taken");
    std::ofstream(folder / "taken" / "inside") << "kept";
    const auto written = writeFileAtomically(folder / "taken", "bytes");
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().message.empty());
    EXPECT_EQ(entryCount(folder.path()), 2u);
    EXPECT_TRUE(fs::exists(folder / "taken" / "inside"));
}

TEST(PrivateFiles, ATriedLockIsTakenOnlyWhileFreeAndNeverThroughALink) {
    testing::TempFolder folder;
    const fs::path lockFile = folder / "window.lock";
    auto first = FileLock::tryAcquire(lockFile);
    ASSERT_TRUE(first && *first) << "a free lock is taken";
    EXPECT_EQ(modeOf(lockFile), 0600u);
    // Each open file is a holder of its own, in this process as in another.
    auto second = FileLock::tryAcquire(lockFile);
    ASSERT_TRUE(second);
    EXPECT_FALSE(*second) << "a held lock is not taken";
    first->reset();
    auto third = FileLock::tryAcquire(lockFile);
    ASSERT_TRUE(third);
    EXPECT_TRUE(*third) << "taken again once released";

    std::ofstream(folder / "target") << "kept";
    fs::create_symlink(folder / "target", folder / "link.lock");
    EXPECT_FALSE(FileLock::tryAcquire(folder / "link.lock"));
    fs::create_directory(folder / "folder.lock");
    EXPECT_FALSE(FileLock::tryAcquire(folder / "folder.lock"));
    std::ifstream target(folder / "target");
    std::string text;
    target >> text;
    EXPECT_EQ(text, "kept");
}

}  // namespace
}  // namespace purso

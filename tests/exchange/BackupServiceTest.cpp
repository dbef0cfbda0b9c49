#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "exchange/BackupFolderService.h"
#include "platform/BackupFolder.h"
#include "support/FakeBackupFolder.h"
#include "support/ManualMainQueue.h"
#include "support/ManualQueue.h"
#include "support/TempFolder.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;
using Error = BackupServiceError;

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CloudFolder : public ::testing::Test {
protected:
    void settle() {
        while (background.drain() + main.drain() > 0) {
        }
    }

    BackupService::Result<std::vector<std::string>> list() {
        std::optional<BackupService::Result<std::vector<std::string>>> result;
        service->listBackupFiles([&](auto r) { result = std::move(r); });
        EXPECT_TRUE(result) << "lists before returning";
        auto names = result.value_or(std::unexpected(Error::unknown));
        if (names) std::sort(names->begin(), names->end());
        return names;
    }

    // Starts a read; the result arrives when the test settles the queues and advances time.
    std::shared_ptr<std::optional<BackupService::Result<std::string>>> startRead(const std::string& name) {
        auto result = std::make_shared<std::optional<BackupService::Result<std::string>>>();
        service->readBackupFile(name, [result](auto r) { *result = std::move(r); });
        return result;
    }

    BackupService::Result<std::string> readFile(const std::string& name) {
        auto result = startRead(name);
        settle();
        EXPECT_TRUE(*result);
        return result->value_or(std::unexpected(Error::unknown));
    }

    BackupService::Result<void> save(const std::string& data, const std::string& name) {
        std::optional<BackupService::Result<void>> result;
        service->saveBackupFile(data, name, [&](auto r) { result = r; });
        settle();
        EXPECT_TRUE(result);
        return result.value_or(std::unexpected(Error::unknown));
    }

    BackupService::Result<void> remove(const std::string& name) {
        int calls = 0;
        BackupService::Result<void> result;
        service->deleteBackupFile(name, [&](auto r) {
            ++calls;
            result = r;
        });
        EXPECT_EQ(calls, 1) << "completes once, before returning";
        return result;
    }

    TempFolder root;
    fs::path container = root / "Cloud";
    fs::path documents = container / "Documents";
    ManualQueue background;
    ManualMainQueue main;
    std::shared_ptr<FakeBackupFolder> port = [this] {
        fs::create_directories(container);
        return std::make_shared<FakeBackupFolder>(container);
    }();
    std::unique_ptr<BackupFolderService> service =
        std::make_unique<BackupFolderService>(port, background, main);
};

TEST_F(CloudFolder, SavesListsReadsAndDeletesBackups) {
    EXPECT_EQ(list(), std::vector<std::string>{});  // the Documents folder is made on first use
    EXPECT_TRUE(fs::is_directory(documents));

    const std::string bytes = "Sum,Category,Subcategory,Note,Date\n-1,Food,(null),(null),2024-03-05 10:00:00";
    EXPECT_TRUE(save(bytes, "a.csv"));
    EXPECT_TRUE(save("older", "b.csv"));
    EXPECT_TRUE(save("newer", "b.csv"));  // same name: the new content, never half of it
    write(documents / "old" / "c.csv", "from another device");
    write(documents / ".d.csv.icloud", "");

    EXPECT_EQ(list(), (std::vector<std::string>{".d.csv.icloud", "a.csv", "b.csv", "old", "old/c.csv"}));
    EXPECT_EQ(readFile("a.csv"), bytes);
    EXPECT_EQ(readFile("b.csv"), "newer");
    EXPECT_EQ(readFile("old/c.csv"), "from another device");
    EXPECT_EQ(readFile("missing.csv"), std::unexpected(Error::noFile));
    EXPECT_EQ(readFile("old"), std::unexpected(Error::documentOpenFailed));  // a folder is no document

    EXPECT_TRUE(remove("a.csv"));
    EXPECT_FALSE(fs::exists(documents / "a.csv"));
    EXPECT_EQ(remove("a.csv"), std::unexpected(Error::noFile));
    EXPECT_EQ(remove("old"), std::unexpected(Error::unknown));  // the removal itself fails
    EXPECT_EQ(list(), (std::vector<std::string>{".d.csv.icloud", "b.csv", "old", "old/c.csv"}));
}

TEST_F(CloudFolder, NamesFromOutsideNeverLeaveTheDocumentsFolder) {
    write(root / "secret.csv", "outside");
    write(container / "settings.csv", "outside");
    EXPECT_EQ(list(), std::vector<std::string>{});
    fs::create_symlink(root / "secret.csv", documents / "link.csv");
    fs::create_directory_symlink(root.path(), documents / "linked");

    const std::string names[] = {"../settings.csv",
                                 "../../secret.csv",
                                 (root / "secret.csv").string(),
                                 "sub/../../settings.csv",
                                 "./x.csv",
                                 "",
                                 ".",
                                 "..",
                                 "a//b.csv",
                                 "link.csv",
                                 "linked/secret.csv",
                                 std::string("x.csv\0/../../a", 14)};
    for (const auto& name : names) {
        EXPECT_EQ(readFile(name), std::unexpected(Error::noFile)) << name;
        EXPECT_EQ(remove(name), std::unexpected(Error::noFile)) << name;
        // Saving over the link replaces the link itself, inside the folder.
        if (name != "link.csv") {
            EXPECT_EQ(save("overwritten", name), std::unexpected(Error::noFile)) << name;
        }
    }
    EXPECT_TRUE(save("new", "link.csv"));
    EXPECT_EQ(read(documents / "link.csv"), "new");
    EXPECT_EQ(read(root / "secret.csv"), "outside");
    EXPECT_EQ(read(container / "settings.csv"), "outside");
    EXPECT_FALSE(fs::exists(root / "x.csv"));
}

TEST_F(CloudFolder, WithoutAUsableContainerEveryOperationFails) {
    port->usable = false;
    EXPECT_EQ(readFile("a.csv"), std::unexpected(Error::folderUnavailable));
    EXPECT_EQ(save("x", "a.csv"), std::unexpected(Error::folderUnavailable));
    EXPECT_EQ(remove("a.csv"), std::unexpected(Error::folderUnavailable));

    // No backup folder: nothing to list.
    auto none = std::make_shared<FakeBackupFolder>(std::nullopt);
    service = std::make_unique<BackupFolderService>(none, background, main);
    EXPECT_EQ(list(), std::unexpected(Error::noDocumentsURL));
    EXPECT_EQ(save("x", "a.csv"), std::unexpected(Error::noDocumentsURL));
}

// A backup folder that is missing (a drive not mounted yet, a sync folder not made) is looked for
// again at each question: once it is there its backups list, without a new service.
TEST_F(CloudFolder, AFolderMissingAtFirstIsFoundOnceItIsThere) {
    const fs::path later = root / "Later";
    service = std::make_unique<BackupFolderService>(std::make_shared<DirectoryBackupFolder>(later),
                                                            background, main);
    EXPECT_EQ(list(), std::unexpected(Error::noDocumentsURL));
    fs::create_directories(later / "Documents");
    std::ofstream(later / "Documents" / "2024-03-01 10:00:00 ##3##Kitchen Pad.csv") << "x\n";
    const auto names = list();
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 1u);
}

// Backups are restored from Documents, so whatever the umask it is its owner's alone: made 0700,
// made 0700 when it is ours and others may write to it, and refused when it belongs to another user
// and others may write to it (anyone could remove a backup or plant the newest). A folder that
// only its owner may write to keeps its mode.
TEST_F(CloudFolder, TheDocumentsFolderIsItsOwnersAloneWhateverTheUmask) {
    struct UmaskZero {
        mode_t before = ::umask(0);
        ~UmaskZero() { ::umask(before); }
    } umaskZero;
    const struct Case {
        const char* what;
        std::optional<mode_t> existing;  // nothing: no folder yet
        bool anotherOwner;
        bool usable;
        mode_t modeAfter;
    } cases[] = {
        {"made here", std::nullopt, false, true, 0700},
        {"ours, open to everyone", 0777, false, true, 0700},
        {"ours, open to the group", 0770, false, true, 0700},
        {"ours, readable by others", 0755, false, true, 0755},
        {"another user's, open to everyone", 0777, true, false, 0777},
        {"another user's, open to the group", 0770, true, false, 0770},
        {"another user's, written by them alone", 0755, true, true, 0755},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the superuser can give a folder to another user.
        if (c.anotherOwner && ::geteuid() != 0) continue;
        fs::remove_all(documents);
        if (c.existing) {
            fs::create_directory(documents);
            ASSERT_EQ(::chmod(documents.c_str(), *c.existing), 0);
            if (c.anotherOwner) ASSERT_EQ(::chown(documents.c_str(), 65534, 65534), 0);
        }
        service = std::make_unique<BackupFolderService>(port, background, main);
        const auto listed = list();
        EXPECT_EQ(listed.has_value(), c.usable);
        if (c.usable) {
            EXPECT_EQ(service->documentsFolderProblem(), std::nullopt);
        } else {
            EXPECT_EQ(listed, std::unexpected(Error::noDocumentsURL));
            EXPECT_EQ(save("x", "planted.csv"), std::unexpected(Error::noDocumentsURL));
            EXPECT_FALSE(fs::exists(documents / "planted.csv"));
            ASSERT_TRUE(service->documentsFolderProblem());
            EXPECT_NE(service->documentsFolderProblem()->find("another user"), std::string::npos)
                << *service->documentsFolderProblem();
        }
        struct stat status {};
        ASSERT_EQ(::stat(documents.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.modeAfter);
    }
}

TEST_F(CloudFolder, APlainFolderIsUsableWhenItExistsAndIsWritable) {
    EXPECT_TRUE(DirectoryBackupFolder(container).isUsable());
    EXPECT_FALSE(DirectoryBackupFolder(root / "missing").isUsable());
    EXPECT_FALSE(DirectoryBackupFolder(std::nullopt).isUsable());
    write(root / "file", "");
    EXPECT_FALSE(DirectoryBackupFolder(root / "file").isUsable());
    if (::geteuid() != 0) {  // the superuser may write anywhere
        ::chmod(container.c_str(), 0500);
        EXPECT_FALSE(DirectoryBackupFolder(container).isUsable());
        ::chmod(container.c_str(), 0700);
    }
}

// A name is the file of that name, whatever it ends in: a listed name reads back as the bytes of
// that file (with no other file looked for and nothing left waiting on the main queue's clock), by
// every way in, and a name whose file is not there is no file.
TEST_F(CloudFolder, AListedNameReadsBackAsTheFileOfThatName) {
    list();
    const std::pair<std::string, std::string> files[] = {
        {"2024-03-05 14:07:09 ##3##Pad.csv", "plain"},
        {".2024-03-05 14:07:09 ##3##Pad.csv.icloud", "dotted"},
        {"old/.c.csv.icloud", "in a sub-folder"},
    };
    for (const auto& [name, bytes] : files) write(documents / name, bytes);
    const auto names = list();
    ASSERT_TRUE(names);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        ASSERT_NE(std::find(names->begin(), names->end(), name), names->end());
        EXPECT_EQ(readFile(name), bytes);
        EXPECT_EQ(main.pendingCount(), 0u);
        std::optional<BackupService::Result<fs::path>> located;
        service->locateBackupFile(name, [&](auto r) { located = std::move(r); });
        settle();
        ASSERT_TRUE(located);
        ASSERT_TRUE(*located);
        EXPECT_EQ(read(**located), bytes);
        const auto local = service->localBackupFile(name);
        ASSERT_TRUE(local);
        EXPECT_EQ(read(*local), bytes);
    }
    for (const std::string missing : {"old/c.csv", ".missing.csv.icloud", "missing.csv"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(readFile(missing), std::unexpected(Error::noFile));
        EXPECT_EQ(service->localBackupFile(missing), std::unexpected(Error::noFile));
    }
}

}  // namespace
}  // namespace purso::testing

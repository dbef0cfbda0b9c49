#include "platform/DataFolderFiles.h"

#include <sys/stat.h>

#include "platform/CredentialFile.h"
#include "platform/JsonFileUserDefaults.h"

namespace purso {

namespace fs = std::filesystem;

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

const std::vector<std::string>& ownDataFileNames() {
    static const std::vector<std::string> names = [] {
        const std::string journal = kJournalFileName;
        return std::vector<std::string>{journal,
                                        journal + "-wal",
                                        journal + "-shm",
                                        journal + "-journal",
                                        JsonFileUserDefaults::kFileName,
                                        JsonFileUserDefaults::kLockFileName,
                                        CredentialFile::kFileName,
                                        CredentialFile::kLockFileName,
                                        kWindowLockFileName,
                                        kWindowSocketFileName};
    }();
    return names;
}

bool isOwnDataFile(const fs::path& dataFolder, const fs::path& path) {
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    for (const auto& name : ownDataFileNames()) {
        struct stat own {};
        if (exists && ::stat((dataFolder / name).c_str(), &own) == 0 && sameFile(own, target)) return true;
    }
    // A file not made yet (a log SQLite makes later, a lock file) is still ours by its name in the
    // data folder. The name itself, not what a link under it leads to: writing replaces the name.
    const std::string name = path.filename().string();
    bool ownName = false;
    for (const auto& own : ownDataFileNames()) ownName = ownName || own == name;
    if (!ownName) return false;
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    struct stat folderInfo {};
    struct stat dataInfo {};
    return ::stat(folder.c_str(), &folderInfo) == 0 && ::stat(dataFolder.c_str(), &dataInfo) == 0 &&
           sameFile(folderInfo, dataInfo);
}

}  // namespace purso

#include "exchange/BackupFolderService.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "exchange/BackupDocument.h"
#include "platform/BackgroundQueue.h"
#include "platform/BackupFolder.h"
#include "platform/MainQueue.h"
#include "platform/PrivateFiles.h"

namespace purso {

namespace fs = std::filesystem;

namespace {

// A relative name made of ordinary parts only.
bool isPlainRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    for (std::size_t start = 0;;) {
        const auto slash = name.find('/', start);
        const auto part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Backups are restored from the Documents folder, so it is its owner's alone: one made here is
// 0700 whatever the umask, one of ours that others may write to is made 0700, and one that others
// may write to but that is not ours is refused (another user could remove a backup there or plant
// one that lists as the newest). A folder only its owner may write to keeps its mode.
std::expected<void, std::string> ensurePrivateDocuments(const fs::path& folder) {
    if (auto made = ensurePrivateFolder(folder); !made) return std::unexpected(made.error().message);
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return std::unexpected(fmt::format("cannot look at {}: {}", folder.string(), std::strerror(errno)));
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) == 0) return {};
    if (status.st_uid != ::geteuid())
        return std::unexpected(fmt::format("{} may be written to by other users and belongs to another user; "
                                           "backups are neither read from it nor written to it",
                                           folder.string()));
    if (::chmod(folder.c_str(), 0700) != 0)
        return std::unexpected(fmt::format("cannot make {} private: {}", folder.string(), std::strerror(errno)));
    return {};
}

// Whether `candidate` (canonical) is `folder` (canonical) or below it.
bool isWithin(const fs::path& folder, const fs::path& candidate) {
    const auto relative = candidate.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::optional<fs::path> BackupFolderService::documentsFolder() {
    std::lock_guard lock(folderMutex_);
    if (folderResolved_) return documentsFolder_;
    // Only a folder found is kept: a backup folder that is missing now (a drive not mounted, a
    // sync folder not made yet) is looked for again at the next question, so it shows its backups
    // once it is there, without a restart.
    documentsFolderProblem_.reset();
    const auto backupFolder = backupFolder_->folder();
    if (!backupFolder) return std::nullopt;
    const fs::path folder = *backupFolder / "Documents";
    if (auto made = ensurePrivateDocuments(folder); !made) {
        documentsFolderProblem_ = made.error();
        return std::nullopt;
    }
    std::error_code error;
    // Canonical, so that names can be checked against it after their links are followed.
    auto canonical = fs::canonical(folder, error);
    if (error) return std::nullopt;
    folderResolved_ = true;
    documentsFolder_ = std::move(canonical);
    // What a save killed before its rename left behind would otherwise stay in the synced folder.
    removeStaleTemporaries(*documentsFolder_, BackupDocument::kTemporaryPrefix);
    return documentsFolder_;
}

std::optional<std::string> BackupFolderService::documentsFolderProblem() {
    std::lock_guard lock(folderMutex_);
    return documentsFolderProblem_;
}

BackupService::Result<fs::path> BackupFolderService::resolve(std::string_view filename,
                                                                     bool mustExist) {
    if (!backupFolder_->isUsable()) return std::unexpected(Error::folderUnavailable);
    const auto folder = documentsFolder();
    if (!folder) return std::unexpected(Error::noDocumentsURL);
    if (!isPlainRelativeName(filename)) return std::unexpected(Error::noFile);
    fs::path file = *folder / fs::path(filename);
    std::error_code error;
    if (mustExist) {
        // Following links: a link that leads out of the folder is no file of the folder.
        const auto target = fs::canonical(file, error);
        if (error || !isWithin(*folder, target) || target == *folder) return std::unexpected(Error::noFile);
    } else {
        const auto parent = fs::weakly_canonical(file.parent_path(), error);
        if (error || !isWithin(*folder, parent)) return std::unexpected(Error::noFile);
    }
    return file;
}

BackupService::Result<std::vector<std::string>> BackupFolderService::list() {
    const auto folder = documentsFolder();
    if (!folder) return std::unexpected(Error::noDocumentsURL);
    std::error_code error;
    fs::recursive_directory_iterator items(*folder, fs::directory_options::skip_permission_denied, error);
    if (error) return std::unexpected(Error::noEnumerator);
    std::vector<std::string> names;
    // A part that cannot be read further ends the listing with what was found so far.
    for (const fs::recursive_directory_iterator end; items != end; items.increment(error)) {
        if (error) break;
        names.push_back(items->path().lexically_relative(*folder).generic_string());
    }
    return names;
}

void BackupFolderService::listBackupFiles(
    std::function<void(Result<std::vector<std::string>>)> completion) {
    completion(list());
}

void BackupFolderService::deliver(const ReadCompletion& completion, Result<std::string> result) {
    auto shared = std::make_shared<Result<std::string>>(std::move(result));
    main_.async([completion, shared] { completion(std::move(*shared)); });
}

void BackupFolderService::readDocument(const Result<fs::path>& file, const ReadCompletion& completion) {
    if (!file) return deliver(completion, std::unexpected(file.error()));
    BackupDocument document(*file);
    switch (document.documentState()) {
        case BackupDocument::State::closed:
            if (!document.open()) return deliver(completion, std::unexpected(Error::documentOpenFailed));
            return deliver(completion, std::move(document.contents));
        case BackupDocument::State::normal: return deliver(completion, std::move(document.contents));
        default: return deliver(completion, std::unexpected(Error::unexpectedDocumentState));
    }
}

void BackupFolderService::readBackupFile(std::string filename,
                                                 std::function<void(Result<std::string>)> completion) {
    locate(std::move(filename), [this, completion = std::move(completion)](Result<fs::path> file) {
        readDocument(file, completion);
    });
}

void BackupFolderService::locateBackupFile(std::string filename,
                                                   std::function<void(Result<fs::path>)> completion) {
    locate(std::move(filename), [this, completion = std::move(completion)](Result<fs::path> file) {
        auto shared = std::make_shared<Result<fs::path>>(std::move(file));
        main_.async([completion, shared] { completion(std::move(*shared)); });
    });
}

BackupService::Result<fs::path> BackupFolderService::localBackupFile(std::string_view filename) {
    return resolve(filename, true);
}

void BackupFolderService::locate(std::string filename, Located located) {
    background_.async([this, filename = std::move(filename), located = std::move(located)] {
        located(resolve(filename, true));
    });
}

void BackupFolderService::saveBackupFile(std::string data, std::string filename,
                                                 std::function<void(Result<void>)> completion) {
    background_.async([this, data = std::move(data), filename = std::move(filename),
                       completion = std::move(completion)]() mutable {
        Result<void> result;
        if (const auto file = resolve(filename, false); !file) {
            result = std::unexpected(file.error());
        } else {
            BackupDocument document(*file);
            document.contents = std::move(data);
            if (document.saveForCreating())
                document.close();
            else
                result = std::unexpected(Error::documentSaveFailed);
        }
        main_.async([completion, result] { completion(result); });
    });
}

void BackupFolderService::deleteBackupFile(std::string filename,
                                                   std::function<void(Result<void>)> completion) {
    const auto file = resolve(filename, true);
    if (!file) return completion(std::unexpected(file.error()));
    std::error_code error;
    if (!fs::remove(*file, error) || error) return completion(std::unexpected(Error::unknown));
    completion({});
}

}  // namespace purso

#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "exchange/BackupService.h"

namespace purso {

class BackgroundQueue;
class BackupFolder;
class MainQueue;

// The backup store over the backup folder port: the backups are the files of its Documents
// folder. A name from outside (a listing, a restore request) never reaches outside the Documents
// folder: absolute names, "." and ".." parts, empty parts and symbolic links that lead out of the
// folder read as `noFile`.
// The queues and the service must outlive the work posted to them (the service container keeps
// all three for the life of the application).
class BackupFolderService final : public BackupService {
public:
    using Error = BackupServiceError;

    BackupFolderService(std::shared_ptr<BackupFolder> folder, BackgroundQueue& background, MainQueue& main)
        : backupFolder_(std::move(folder)), background_(background), main_(main) {}

    void listBackupFiles(std::function<void(Result<std::vector<std::string>>)> completion) override;
    void readBackupFile(std::string filename, std::function<void(Result<std::string>)> completion) override;
    void saveBackupFile(std::string data, std::string filename,
                        std::function<void(Result<void>)> completion) override;
    void deleteBackupFile(std::string filename, std::function<void(Result<void>)> completion) override;

    // The file a backup's name stands for, for reading it in parts rather than whole; the
    // completion runs on the main queue.
    void locateBackupFile(std::string filename, std::function<void(Result<std::filesystem::path>)> completion);
    // The file a backup's name stands for, checked as every name from outside is; on the
    // caller's thread, without the queues.
    Result<std::filesystem::path> localBackupFile(std::string_view filename);

    // Why the Documents folder cannot be used, once it was looked for (nothing when it can, or when
    // the backup folder itself is missing): say, another user's folder that others may write to.
    std::optional<std::string> documentsFolderProblem();

private:
    using ReadCompletion = std::function<void(Result<std::string>)>;

    // The Documents folder, resolved (and made) on first use and kept, also when there is none.
    std::optional<std::filesystem::path> documentsFolder();
    // The file's address for read, save and delete.
    Result<std::filesystem::path> resolve(std::string_view filename, bool mustExist);
    // Told, on the background queue, where the named file is.
    using Located = std::function<void(Result<std::filesystem::path>)>;

    Result<std::vector<std::string>> list();
    void locate(std::string filename, Located located);
    void readDocument(const Result<std::filesystem::path>& file, const ReadCompletion& completion);
    void deliver(const ReadCompletion& completion, Result<std::string> result);

    std::shared_ptr<BackupFolder> backupFolder_;
    BackgroundQueue& background_;
    MainQueue& main_;

    std::mutex folderMutex_;
    bool folderResolved_ = false;
    std::optional<std::filesystem::path> documentsFolder_;
    std::optional<std::string> documentsFolderProblem_;
};

}  // namespace purso

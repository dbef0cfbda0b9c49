/*
 * Asks the file system at each call and keeps only the path, so a folder made or removed later is
 * noticed.
 */
#include <unistd.h>

#include "platform/BackupFolder.h"

namespace purso {

DirectoryBackupFolder::DirectoryBackupFolder(std::optional<std::filesystem::path> folder)
    : folder_(std::move(folder)) {}

bool DirectoryBackupFolder::isUsable() const {
    std::error_code error;
    // Creating a file in a folder takes search permission as well as write permission.
    return folder_ && std::filesystem::is_directory(*folder_, error) &&
           ::access(folder_->c_str(), W_OK | X_OK) == 0;
}

std::optional<std::filesystem::path> DirectoryBackupFolder::folder() const {
    std::error_code error;
    if (!folder_ || !std::filesystem::is_directory(*folder_, error)) return std::nullopt;
    return folder_;
}

}  // namespace purso

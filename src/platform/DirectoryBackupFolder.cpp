#include <unistd.h>

#include "platform/BackupFolder.h"

namespace purso {

DirectoryBackupFolder::DirectoryBackupFolder(std::optional<std::filesystem::path> folder)
    : folder_(std::move(folder)) {}

bool DirectoryBackupFolder::hasIdentity() const {
    std::error_code error;
    return folder_ && std::filesystem::is_directory(*folder_, error) &&
           ::access(folder_->c_str(), W_OK | X_OK) == 0;
}

std::optional<std::filesystem::path> DirectoryBackupFolder::containerFolder() const {
    std::error_code error;
    if (!folder_ || !std::filesystem::is_directory(*folder_, error)) return std::nullopt;
    return folder_;
}

std::expected<void, std::error_code> DirectoryBackupFolder::startDownloading(
    const std::filesystem::path&) {
    return {};
}

std::expected<BackupFolder::DownloadStatus, std::error_code>
DirectoryBackupFolder::downloadStatus(const std::filesystem::path& file) const {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status)) return DownloadStatus::current;
    if (error && error != std::errc::no_such_file_or_directory) return std::unexpected(error);
    return DownloadStatus::notDownloaded;
}

}  // namespace purso

#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <system_error>

namespace purso {

// The user's cloud document container: a folder that something synchronises between the user's
// devices. Files that exist elsewhere but not yet here may show as placeholders
// (".<name>.icloud") until they are downloaded.
class BackupFolder {
public:
    enum class DownloadStatus { notDownloaded, downloaded, current };

    virtual ~BackupFolder() = default;
    // Whether the user can use the container at all.
    virtual bool hasIdentity() const = 0;
    // The application's container folder; nothing when there is none.
    virtual std::optional<std::filesystem::path> containerFolder() const = 0;
    // Asks the synchronisation to bring the file a placeholder stands for to the device.
    virtual std::expected<void, std::error_code> startDownloading(
        const std::filesystem::path& placeholder) = 0;
    // How far the file (the one a placeholder stands for) has come.
    virtual std::expected<DownloadStatus, std::error_code> downloadStatus(
        const std::filesystem::path& file) const = 0;
};

// A plain folder (PURSO_CLOUD_DIR, else <data folder>/Cloud) that any synchronisation client can
// keep in step. There is no account: the container is usable when the folder exists and this
// user may write in it. Downloads are the client's business, so a file is current once it is
// there.
class DirectoryBackupFolder final : public BackupFolder {
public:
    explicit DirectoryBackupFolder(std::optional<std::filesystem::path> folder);

    bool hasIdentity() const override;
    std::optional<std::filesystem::path> containerFolder() const override;
    std::expected<void, std::error_code> startDownloading(const std::filesystem::path& placeholder) override;
    std::expected<DownloadStatus, std::error_code> downloadStatus(
        const std::filesystem::path& file) const override;

private:
    std::optional<std::filesystem::path> folder_;
};

}  // namespace purso

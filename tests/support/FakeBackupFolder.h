#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/BackupFolder.h"

namespace purso::testing {

// A container folder whose identity and download answers the test decides. By default it answers
// like a plain folder: a file is current once it exists.
class FakeBackupFolder final : public BackupFolder {
public:
    explicit FakeBackupFolder(std::optional<std::filesystem::path> folder)
        : folder_(std::move(folder)) {}

    bool hasIdentity() const override { return identity; }
    std::optional<std::filesystem::path> containerFolder() const override { return folder_; }

    std::expected<void, std::error_code> startDownloading(const std::filesystem::path& placeholder) override {
        ++downloadsStarted;
        if (startFails) return std::unexpected(std::make_error_code(std::errc::io_error));
        if (onStartDownloading) onStartDownloading(placeholder);
        return {};
    }

    std::expected<DownloadStatus, std::error_code> downloadStatus(
        const std::filesystem::path& file) const override {
        ++statusReads;
        if (statusFails) return std::unexpected(std::make_error_code(std::errc::io_error));
        if (onStatus) onStatus(statusReads);
        return std::filesystem::exists(file) ? DownloadStatus::current : DownloadStatus::notDownloaded;
    }

    bool identity = true;
    bool startFails = false;
    bool statusFails = false;
    // Runs before each status answer with the number of reads so far (a download in progress).
    std::function<void(int)> onStatus;
    std::function<void(const std::filesystem::path&)> onStartDownloading;
    int downloadsStarted = 0;
    mutable int statusReads = 0;

private:
    std::optional<std::filesystem::path> folder_;
};

}  // namespace purso::testing

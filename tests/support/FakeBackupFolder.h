#pragma once

#include <filesystem>
#include <optional>

#include "platform/BackupFolder.h"

namespace purso::testing {

// A backup folder whose usability the test decides; its folder is the one it was given.
class FakeBackupFolder final : public BackupFolder {
public:
    explicit FakeBackupFolder(std::optional<std::filesystem::path> folder)
        : folder_(std::move(folder)) {}

    bool isUsable() const override { return usable; }
    std::optional<std::filesystem::path> folder() const override { return folder_; }

    bool usable = true;

private:
    std::optional<std::filesystem::path> folder_;
};

}  // namespace purso::testing

#pragma once

#include <filesystem>
#include <optional>

namespace purso {

// The folder backups are kept in: a plain folder that a synchronisation client may keep in step
// between the user's computers. A file is either in the folder or not; what the client has not
// brought here yet simply is not there.
class BackupFolder {
public:
    virtual ~BackupFolder() = default;
    // Whether the folder can be used: it exists and this user may write in it.
    virtual bool isUsable() const = 0;
    // The folder, when it exists; nothing when there is none.
    virtual std::optional<std::filesystem::path> folder() const = 0;
};

// The folder named by PURSO_CLOUD_DIR, else <data folder>/Cloud. There is no account: the folder
// is usable when it exists and this user may write in it.
class DirectoryBackupFolder final : public BackupFolder {
public:
    explicit DirectoryBackupFolder(std::optional<std::filesystem::path> folder);

    bool isUsable() const override;
    std::optional<std::filesystem::path> folder() const override;

private:
    std::optional<std::filesystem::path> folder_;
};

}  // namespace purso

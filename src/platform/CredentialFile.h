#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>

#include "platform/CredentialStore.h"

namespace purso {

// The credential store as one JSON object of texts by key in "credentials.json" of the data
// folder. The file is 0600 and lives beside the journal, outside the backup folder, so no backup
// or export ever holds it.
//
// Every read reads the file, so a change made by another process (or another store over the same
// folder) is seen at once. A change is made under an exclusive lock on "credentials.json.lock":
// the file is read again, the one key is set or removed, and the file is replaced atomically
// (writeFileAtomically). Keys this store does not know are kept as they are.
//
// Only a regular file of at most kMaxFileSize bytes holding a JSON object in UTF-8 is read.
// Anything else under the name (a damaged file, bytes that are not UTF-8, a folder, a pipe) is
// never overwritten: the read that finds it renames it to "credentials.json.damaged-<UTC time>"
// (under the lock), and only then reads as no credentials. A file that cannot be read (no
// permission, an input/output error, no memory) or a damaged one that cannot be moved aside
// reads as unreadable, with the reason.
class CredentialFile final : public CredentialStore {
public:
    static constexpr const char* kFileName = "credentials.json";
    static constexpr const char* kLockFileName = "credentials.json.lock";
    static constexpr std::size_t kMaxFileSize = std::size_t{64} << 10;
    static constexpr int kMaxDepth = 16;

    // The folder need not exist; it is made (0700) at the first change.
    explicit CredentialFile(std::filesystem::path folder);

    const std::filesystem::path& filePath() const { return file_; }

    CredentialReading credential(std::string_view key) const override;
    std::expected<void, Error> setCredential(std::string_view key,
                                              std::optional<std::string_view> text) override;
    CredentialReading keepAside(std::string_view key, const CredentialReading& seen,
                                std::string_view why) override;

private:
    // Under the lock, reads the file again and moves it aside when it is damaged or when the key
    // holds what `unusable` refuses; answers what the key reads then.
    CredentialReading underLock(std::string_view key, const std::function<bool(const CredentialReading&)>& unusable,
                                std::string_view why) const;
    std::expected<void, Error> write(std::string_view key, std::optional<std::string_view> text);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::atomic<bool> leftoversRemoved_ = false;
};

}  // namespace purso

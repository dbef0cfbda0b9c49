#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

#include "platform/UserDefaults.h"

namespace purso {

// The user defaults as one JSON object in "settings.json" of the data folder, shared by every
// process that opens the same folder (the window and any number of command lines).
//
// Reads: before answering, the store compares the file's stamp (inode, size, modification time)
// with the one it last read and reads the file again when it changed, so a change made by
// another process is seen without a restart.
//
// Writes: under an exclusive lock on "settings.json.lock" beside the file, the store reads the
// file again, applies only the keys this change sets or removes, and replaces the file
// atomically (writeFileAtomically), so one process never writes back another's older values.
// Keys this store cannot read are kept in the file as they are. A change that could not be
// written stays in this process and goes into the file with its next successful write.
//
// Only a regular file of at most kMaxFileSize bytes holding a JSON object (nested at most
// kMaxDepth deep) is read. Anything else under the name (a damaged or oversized file, a pipe,
// a device, a folder) reads as empty and is never overwritten: it is renamed to
// "settings.json.damaged-<UTC time>" just before the next change is written.
//
// The folder is made 0700 when missing; the file and the lock file are 0600.
class JsonFileUserDefaults final : public UserDefaults {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kLockFileName = "settings.json.lock";
    static constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;
    static constexpr int kMaxDepth = 64;

    // The folder need not exist; it is made at the first change.
    explicit JsonFileUserDefaults(const std::filesystem::path& folder);
    ~JsonFileUserDefaults() override;

    const std::filesystem::path& filePath() const;

    std::optional<UserDefaultsValue> storedValue(std::string_view key) const override;
    std::expected<void, Error> set(std::string_view key, UserDefaultsValue value) override;
    std::expected<void, Error> remove(std::string_view key) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace purso

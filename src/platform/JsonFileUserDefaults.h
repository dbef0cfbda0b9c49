#pragma once

#include <filesystem>
#include <memory>

#include "platform/UserDefaults.h"

namespace purso {

// The user defaults as one JSON object in "settings.json" of the data folder.
//
// The file is read once, when the store is made; afterwards the store's own copy answers reads
// and every change rewrites the whole file atomically (a temporary file in the same folder,
// fsync, rename, fsync of the folder), so a crash leaves either the old or the new file.
// A file that cannot be read or is not a JSON object is never overwritten: it reads as empty and
// is renamed to "settings.json.damaged-<UTC time>" just before the first change is written.
// Keys this store cannot read are kept in the file as they are.
class JsonFileUserDefaults final : public UserDefaults {
public:
    static constexpr const char* kFileName = "settings.json";

    // The folder need not exist; it is made at the first change.
    explicit JsonFileUserDefaults(const std::filesystem::path& folder);
    ~JsonFileUserDefaults() override;

    const std::filesystem::path& filePath() const;

    std::optional<UserDefaultsValue> storedValue(std::string_view key) const override;
    std::expected<void, _Error> set(std::string_view key, UserDefaultsValue value) override;
    std::expected<void, _Error> remove(std::string_view key) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace purso

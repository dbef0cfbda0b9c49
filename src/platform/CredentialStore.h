#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace purso {

// The machine's store of secrets of this user: texts by key, kept on this machine only, never
// copied into a backup or an export. Safe to use from any thread; every read sees the latest
// change of any process that uses the same store.
class CredentialStore {
public:
    enum class _Error { writeFailed };

    virtual ~CredentialStore() = default;

    // The text under the key; nothing when there is none or the store cannot be read.
    virtual std::optional<std::string> credential(std::string_view key) const = 0;

    // Keeps the text (UTF-8) under the key, or removes the key with nothing. On failure the store
    // is as it was.
    virtual std::expected<void, _Error> setCredential(std::string_view key,
                                                      std::optional<std::string_view> text) = 0;
};

}  // namespace purso

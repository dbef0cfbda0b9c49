#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CredentialStore.h"

namespace purso {

// Texts by key in the machine's credential store.
class KeychainStorage {
public:
    virtual ~KeychainStorage() = default;

    // What the key holds; a store that cannot be read says so (CredentialStore::credential).
    virtual CredentialReading keychainValue(std::string_view key) const = 0;

    // Keeps the text under the key, or removes it with nothing. A change that cannot be made
    // leaves the store as it was and answers why, in plain words.
    virtual std::expected<void, std::string> setKeychainValue(const std::optional<std::string>& value,
                                                              std::string_view key) = 0;

    // What the key holds (`seen`) is unusable: the store is moved aside when the key still holds
    // it (CredentialStore::keepAside). Answers what the key reads afterwards.
    virtual CredentialReading keepKeychainValueAside(std::string_view key, const CredentialReading& seen,
                                                     std::string_view why) = 0;
};

class KeychainStorageImplementation final : public KeychainStorage {
public:
    explicit KeychainStorageImplementation(std::shared_ptr<CredentialStore> store);

    CredentialReading keychainValue(std::string_view key) const override;
    std::expected<void, std::string> setKeychainValue(const std::optional<std::string>& value,
                                                      std::string_view key) override;
    CredentialReading keepKeychainValueAside(std::string_view key, const CredentialReading& seen,
                                             std::string_view why) override;

private:
    std::shared_ptr<CredentialStore> store_;
};

// The keychain over the credential file of the data folder (CredentialFile).
std::shared_ptr<KeychainStorageImplementation> makeKeychainStorage(const std::filesystem::path& dataFolder);

}  // namespace purso

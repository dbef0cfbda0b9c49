#pragma once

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

    // Nothing for a missing key and for any failure to read.
    virtual std::optional<std::string> keychainValue(std::string_view key) const = 0;

    // Keeps the text under the key, or removes it with nothing. A change that cannot be made
    // leaves the store as it was; nobody is told.
    virtual void setKeychainValue(const std::optional<std::string>& value, std::string_view key) = 0;
};

class KeychainStorageImplementation final : public KeychainStorage {
public:
    explicit KeychainStorageImplementation(std::shared_ptr<CredentialStore> store);

    std::optional<std::string> keychainValue(std::string_view key) const override;
    void setKeychainValue(const std::optional<std::string>& value, std::string_view key) override;

private:
    std::shared_ptr<CredentialStore> store_;
};

// The keychain over the credential file of the data folder (CredentialFile).
std::shared_ptr<KeychainStorageImplementation> makeKeychainStorage(const std::filesystem::path& dataFolder);

}  // namespace purso

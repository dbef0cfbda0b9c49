/*
 * Passes reads, changes and the moving aside of unusable values straight to the credential store.
 * It neither looks into the texts nor keeps a copy, so each read shows what the store answers at
 * that moment.
 */
#include "protection/KeychainStorage.h"

#include "platform/CredentialFile.h"

namespace purso {

KeychainStorageImplementation::KeychainStorageImplementation(std::shared_ptr<CredentialStore> store)
    : store_(std::move(store)) {}

CredentialReading KeychainStorageImplementation::keychainValue(std::string_view key) const {
    return store_->credential(key);
}

std::expected<void, std::string> KeychainStorageImplementation::setKeychainValue(
    const std::optional<std::string>& value, std::string_view key) {
    // The view points into the caller's string, which outlives this call. An empty string is still
    // passed as a text; only a missing value removes the key.
    auto changed = store_->setCredential(key, value ? std::optional<std::string_view>(*value) : std::nullopt);
    if (!changed) return std::unexpected(std::move(changed.error().reason));
    return {};
}

CredentialReading KeychainStorageImplementation::keepKeychainValueAside(std::string_view key,
                                                                        const CredentialReading& seen,
                                                                        std::string_view why) {
    return store_->keepAside(key, seen, why);
}

std::shared_ptr<KeychainStorageImplementation> makeKeychainStorage(const std::filesystem::path& dataFolder) {
    return std::make_shared<KeychainStorageImplementation>(std::make_shared<CredentialFile>(dataFolder));
}

}  // namespace purso

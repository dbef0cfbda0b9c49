#include "protection/KeychainStorage.h"

#include "platform/CredentialFile.h"

namespace purso {

KeychainStorageImplementation::KeychainStorageImplementation(std::shared_ptr<CredentialStore> store)
    : store_(std::move(store)) {}

std::optional<std::string> KeychainStorageImplementation::keychainValue(std::string_view key) const {
    return store_->credential(key);
}

void KeychainStorageImplementation::setKeychainValue(const std::optional<std::string>& value,
                                                     std::string_view key) {
    // A failed change leaves the previous credentials, which is all a caller could do about it.
    (void)store_->setCredential(key, value ? std::optional<std::string_view>(*value) : std::nullopt);
}

std::shared_ptr<KeychainStorageImplementation> makeKeychainStorage(const std::filesystem::path& dataFolder) {
    return std::make_shared<KeychainStorageImplementation>(std::make_shared<CredentialFile>(dataFolder));
}

}  // namespace purso

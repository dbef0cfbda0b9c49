#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "protection/KeychainStorage.h"
#include "protection/PinCodeStorage.h"

namespace purso {

// How much work and memory making and checking one PIN verifier costs (Argon2id). The
// application uses `interactive`: a fraction of a second, so that guessing a PIN from a copied
// credential file takes that long per guess. `cheapest` is for tests only.
struct PinHashCost {
    unsigned long long operations = 0;
    std::size_t memoryBytes = 0;

    static PinHashCost interactive();
    static PinHashCost cheapest();
};

// The PIN in the keychain under "pinCodeKey", as the JSON object
//     {"length": 4, "verifier": "$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>"}
// (the verifier in the text form of libsodium's crypto_pwhash_str). The digits themselves are
// never written anywhere.
//
// A PIN is one to kMaxPinLength digits 0 to 9; storePinCode leaves the stored PIN as it is for
// anything else, since such a PIN could never be typed on the keypad. A value under the key that
// is not such an object, or whose verifier is no Argon2id verifier, reads as no PIN, so the
// application never locks behind a PIN nobody can type.
class PinCodeStorageImplementation final : public PinCodeStorage {
public:
    static constexpr std::string_view pinCodeKey = "pinCodeKey";
    static constexpr int kMaxPinLength = 64;

    explicit PinCodeStorageImplementation(std::shared_ptr<KeychainStorage> keychainStorage,
                                          PinHashCost cost = PinHashCost::interactive());

    std::optional<StoredPinCode> storedPinCode() const override;
    void storePinCode(const std::optional<std::string>& pin) override;

private:
    std::shared_ptr<KeychainStorage> keychainStorage_;
    PinHashCost cost_;
};

// The PIN storage over the credential file of the data folder.
std::shared_ptr<PinCodeStorageImplementation> makePinCodeStorage(
    const std::filesystem::path& dataFolder, PinHashCost cost = PinHashCost::interactive());

}  // namespace purso

#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "model/Clock.h"
#include "platform/CredentialStore.h"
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

// The PIN in the credential store (credentials.json in the data folder) under "pinCodeKey", as
// the JSON object
//     {"length": 4, "verifier": "$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>",
//      "failedAttempts": 6, "waitEnd": 764000000.5, "waitLength": 60}
// (the verifier in the text form of libsodium's crypto_pwhash_str; the last three only while
// wrong PINs were typed since the last right one). The digits themselves are never written
// anywhere.
//
// A PIN is one to kMaxPinLength digits 0 to 9; storePinCode refuses anything else, since such a
// PIN could never be typed on the keypad. A value under the key that is not such an object, or
// whose verifier is no Argon2id verifier or one that costs more to check than the application's
// own (PinHashCost::interactive()), is damaged: the credential file is moved aside by the read
// that finds it, and only then reads as no PIN. A credential file that cannot be read reads as
// unreadable, and the application stays locked.
//
// Guessing: kFreeAttempts wrong PINs in a row are taken at once; from the last of them on, each
// wrong PIN begins a wait (waitAfter) before the next PIN is taken. The wait is kept with the
// verifier, so a restart keeps it; a clock set back makes it last its length from the moment it
// is noticed, never longer.
class CredentialPinCodeStorage final : public PinCodeStorage {
public:
    static constexpr std::string_view pinCodeKey = "pinCodeKey";
    static constexpr int kMaxPinLength = 64;
    static constexpr int kFreeAttempts = 5;

    // The wait after the given number of wrong PINs in a row: none below kFreeAttempts, then
    // 30 s, 1 min, 5 min, 15 min, and an hour for each one after.
    static double waitAfter(int failedAttempts);

    // Without a clock, the system's.
    explicit CredentialPinCodeStorage(std::shared_ptr<CredentialStore> credentials,
                                      PinHashCost cost = PinHashCost::interactive(),
                                      std::shared_ptr<const Clock> clock = nullptr);

    PinReading storedPinCode() const override;
    std::expected<void, std::string> storePinCode(const std::optional<std::string>& pin) override;
    PinCheck checkPinCode(std::string_view pin) override;

private:
    // Keeps the record under pinCodeKey, or removes it with nothing; a failed write answers why.
    std::expected<void, std::string> write(const std::optional<StoredPinCode>& stored);

    std::shared_ptr<CredentialStore> credentials_;
    PinHashCost cost_;
    std::shared_ptr<const Clock> clock_;
};

// The PIN storage over the credential file of the data folder.
std::shared_ptr<CredentialPinCodeStorage> makePinCodeStorage(const std::filesystem::path& dataFolder,
                                                             PinHashCost cost = PinHashCost::interactive(),
                                                             std::shared_ptr<const Clock> clock = nullptr);

}  // namespace purso

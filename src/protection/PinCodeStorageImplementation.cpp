#include "protection/PinCodeStorageImplementation.h"

#include <sodium.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "protection/Sodium.h"

namespace purso {

using nlohmann::json;

namespace {

bool isPin(std::string_view pin) {
    return !pin.empty() &&
           pin.size() <= static_cast<std::size_t>(PinCodeStorageImplementation::kMaxPinLength) &&
           std::ranges::all_of(pin, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PinHashCost PinHashCost::interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

PinHashCost PinHashCost::cheapest() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

PinCodeStorageImplementation::PinCodeStorageImplementation(std::shared_ptr<KeychainStorage> keychainStorage,
                                                           PinHashCost cost)
    : keychainStorage_(std::move(keychainStorage)), cost_(cost) {}

std::optional<StoredPinCode> PinCodeStorageImplementation::storedPinCode() const {
    const auto value = keychainStorage_->keychainValue(pinCodeKey);
    if (!value) return std::nullopt;
    const json stored = json::parse(*value, nullptr, /*allow_exceptions=*/false);
    if (!stored.is_object()) return std::nullopt;
    const auto verifier = stored.find("verifier");
    const auto length = stored.find("length");
    if (verifier == stored.end() || !verifier->is_string()) return std::nullopt;
    if (length == stored.end() || !length->is_number_integer()) return std::nullopt;
    const auto digits = length->get<std::int64_t>();
    if (digits < 1 || digits > kMaxPinLength) return std::nullopt;
    auto text = verifier->get<std::string>();
    if (!isArgon2idVerifier(text)) return std::nullopt;
    return StoredPinCode{std::move(text), static_cast<int>(digits)};
}

void PinCodeStorageImplementation::storePinCode(const std::optional<std::string>& pin) {
    if (!pin) return keychainStorage_->setKeychainValue(std::nullopt, pinCodeKey);
    if (!isPin(*pin) || !sodiumReady()) return;
    char verifier[crypto_pwhash_argon2id_STRBYTES];
    // Fails only when the memory for the hash cannot be had; the previous PIN then stays.
    if (crypto_pwhash_str_alg(verifier, pin->data(), pin->size(), cost_.operations, cost_.memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return;
    const json stored = {{"verifier", verifier}, {"length", static_cast<int>(pin->size())}};
    keychainStorage_->setKeychainValue(stored.dump(), pinCodeKey);
}

std::shared_ptr<PinCodeStorageImplementation> makePinCodeStorage(const std::filesystem::path& dataFolder,
                                                                 PinHashCost cost) {
    return std::make_shared<PinCodeStorageImplementation>(makeKeychainStorage(dataFolder), cost);
}

}  // namespace purso

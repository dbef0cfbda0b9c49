#include <sodium.h>

#include "protection/PinCodeStorage.h"
#include "protection/Sodium.h"

namespace purso {

bool pinCodeMatches(const StoredPinCode& stored, std::string_view pin) {
    if (!sodiumReady()) return false;
    // The verifier is read up to its first zero byte: one that holds a zero byte or is longer
    // than any verifier is no verifier.
    if (stored.verifier.size() >= crypto_pwhash_STRBYTES ||
        stored.verifier.find('\0') != std::string::npos)
        return false;
    if (!stored.verifier.starts_with(crypto_pwhash_argon2id_STRPREFIX)) return false;
    return crypto_pwhash_str_verify(stored.verifier.c_str(), pin.data(), pin.size()) == 0;
}

}  // namespace purso

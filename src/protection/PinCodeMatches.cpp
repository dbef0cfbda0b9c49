#include <sodium.h>

#include "protection/PinCodeStorage.h"
#include "protection/Sodium.h"

namespace purso {

bool pinCodeMatches(const StoredPinCode& stored, std::string_view pin) {
    if (stored.unreadable || !isAffordableVerifier(stored.verifier)) return false;
    return crypto_pwhash_str_verify(stored.verifier.c_str(), pin.data(), pin.size()) == 0;
}

}  // namespace purso

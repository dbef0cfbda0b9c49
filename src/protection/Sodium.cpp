#include "protection/Sodium.h"

#include <sodium.h>

namespace purso {

bool sodiumReady() {
    // sodium_init answers 0 the first time and 1 afterwards; -1 means it cannot be used.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool isArgon2idVerifier(const std::string& verifier) {
    if (!sodiumReady()) return false;
    if (verifier.size() >= crypto_pwhash_argon2id_STRBYTES || verifier.find('\0') != std::string::npos)
        return false;
    if (!verifier.starts_with(crypto_pwhash_argon2id_STRPREFIX)) return false;
    // Answers -1 only for a text it cannot read; the limits it compares with do not matter here.
    return crypto_pwhash_argon2id_str_needs_rehash(verifier.c_str(),
                                                   crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != -1;
}

}  // namespace purso

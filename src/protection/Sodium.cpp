#include "protection/Sodium.h"

#include <sodium.h>

#include <charconv>
#include <string_view>

namespace purso {

namespace {

// The version of Argon2 libsodium makes and reads (1.3).
constexpr unsigned long long kArgon2Version = 19;

// Reads "<name>=<decimal>" at the front of `text` and what follows it, which must be `end`.
bool readParameter(std::string_view& text, std::string_view name, char end, unsigned long long& value) {
    if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != '=') return false;
    text.remove_prefix(name.size() + 1);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [next, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || next == first || next == last || *next != end) return false;
    text.remove_prefix(static_cast<std::size_t>(next - first) + 1);
    return true;
}

}  // namespace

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

bool isAffordableVerifier(const std::string& verifier) {
    if (!isArgon2idVerifier(verifier)) return false;
    constexpr unsigned long long operations = crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
    constexpr unsigned long long memoryBytes = crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
    // libsodium has no public parser of the parameters; it only tells whether they are exactly
    // the given limits. Any other verifier is read strictly:
    // "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>".
    std::string_view text = verifier;
    text.remove_prefix(std::string_view(crypto_pwhash_argon2id_STRPREFIX).size());
    unsigned long long version = 0, kibibytes = 0, passes = 0, lanes = 0;
    if (!readParameter(text, "v", '$', version) || !readParameter(text, "m", ',', kibibytes) ||
        !readParameter(text, "t", ',', passes) || !readParameter(text, "p", '$', lanes))
        return false;
    if (version != kArgon2Version || lanes != 1) return false;
    if (crypto_pwhash_argon2id_str_needs_rehash(verifier.c_str(), operations, memoryBytes) == 0) return true;
    return passes <= operations && kibibytes <= memoryBytes / 1024;
}

}  // namespace purso

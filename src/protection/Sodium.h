#pragma once

#include <string>

namespace purso {

// Readies the cryptography library before its first use in this process; safe to call from any
// thread, any number of times. False when the library cannot be used (no source of randomness),
// in which case no PIN can be set and none matches.
bool sodiumReady();

// Whether the text is a PIN verifier as libsodium makes it with Argon2id: it names the
// algorithm, fits the library's buffer (no zero byte, shorter than crypto_pwhash_STRBYTES), and
// its parameters, salt and hash can be read.
bool isArgon2idVerifier(const std::string& verifier);

// Whether checking against the verifier costs at most what the application's own verifiers cost
// (PinHashCost::interactive(): memory and passes, one lane, version 19). A verifier that asks
// for more is never run: a planted one could take the machine's memory or minutes per check.
bool isAffordableVerifier(const std::string& verifier);

}  // namespace purso

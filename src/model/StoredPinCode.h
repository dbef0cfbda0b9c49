#pragma once

#include <string>

namespace purso {

// What the application keeps of a PIN: never the PIN itself, but a verifier of it (a salted,
// memory-hard hash in its text form) and how many digits it has, so an unlock screen can show
// that many dots. Only the protection subsystem checks a PIN against it.
struct StoredPinCode {
    std::string verifier;
    int length = 0;
    friend bool operator==(const StoredPinCode&, const StoredPinCode&) = default;
};

}  // namespace purso

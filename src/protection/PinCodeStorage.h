#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/StoredPinCode.h"

namespace purso {

// Where the application keeps what it knows of the user's PIN. The PIN itself is never kept:
// only its verifier and its number of digits (StoredPinCode).
class PinCodeStorage {
public:
    virtual ~PinCodeStorage() = default;

    // What is kept of the PIN; nothing when no PIN is set or what is kept cannot be read.
    virtual std::optional<StoredPinCode> storedPinCode() const = 0;

    // Sets the PIN (its digits, held only for this call) or, with nothing, removes it.
    virtual void storePinCode(const std::optional<std::string>& pin) = 0;
};

// Whether the typed digits are the PIN the verifier was made from. False for a verifier that
// cannot be read, whatever is typed.
bool pinCodeMatches(const StoredPinCode& stored, std::string_view pin);

}  // namespace purso

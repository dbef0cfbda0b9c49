#pragma once

#include <expected>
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

    // What is kept of the PIN, read afresh: none, the PIN, or why it cannot be read now.
    virtual PinReading storedPinCode() const = 0;

    // Sets the PIN (its digits, held only for this call) or, with nothing, removes it. A change
    // that cannot be made leaves what was kept and answers why, in plain words.
    virtual std::expected<void, std::string> storePinCode(const std::optional<std::string>& pin) = 0;

    // Checks typed digits against what is kept now: refused while the wait after wrong PINs runs,
    // a wrong PIN counted (the fifth in a row and each one after begins a wait), the right one
    // forgets the count. Slow (the verifier's cost): for a background thread.
    virtual PinCheck checkPinCode(std::string_view pin) = 0;
};

// Whether the typed digits are the PIN the verifier was made from. False for a verifier that
// cannot be read, or whose cost is beyond what the application makes, whatever is typed.
bool pinCodeMatches(const StoredPinCode& stored, std::string_view pin);

}  // namespace purso

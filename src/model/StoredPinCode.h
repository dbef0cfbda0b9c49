#pragma once

#include <optional>
#include <string>

namespace purso {

// What the application keeps of a PIN: never the PIN itself, but a verifier of it (a salted,
// memory-hard hash in its text form) and how many digits it has, so an unlock screen can show
// that many dots; and the wrong PINs typed since the last right one, with the wait they impose
// before the next PIN is taken. Only the protection subsystem checks a PIN against it.
struct StoredPinCode {
    std::string verifier;
    int length = 0;
    // Wrong PINs in a row since the last right one.
    int failedAttempts = 0;
    // The wait before the next PIN is taken: when it ends (an instant, seconds since 2001-01-01
    // GMT; 0 for none) and how long it is in all (seconds).
    double waitEnd = 0;
    double waitLength = 0;
    // How much of the wait was left when this was read (seconds; 0 when none). The PIN screen
    // counts it down.
    double waitSeconds = 0;
    // Set when what is kept of the PIN cannot be read now: why, in plain words. Such a PIN matches
    // nothing and has no verifier; the application stays locked behind it until it can be read.
    std::optional<std::string> unreadable = std::nullopt;

    friend bool operator==(const StoredPinCode&, const StoredPinCode&) = default;
};

// One read of what is kept of the PIN: no PIN, a PIN, or a store that cannot be read now (why, in
// plain words). Only a missing PIN lets the application go unlocked.
struct PinReading {
    enum class Kind { none, pin, unreadable };
    Kind kind = Kind::none;
    StoredPinCode pin;    // for pin
    std::string problem;  // for unreadable

    static PinReading none() { return {}; }
    static PinReading of(StoredPinCode pin) { return {Kind::pin, std::move(pin), {}}; }
    static PinReading unreadable(std::string problem) { return {Kind::unreadable, {}, std::move(problem)}; }

    // Whether the application locks behind it: a PIN, or one that cannot be read.
    bool locks() const { return kind != Kind::none; }
    // What an unlock screen is given: the PIN; for one that cannot be read, a stand-in of
    // kUnreadableLength digits that says why; nothing without a PIN.
    std::optional<StoredPinCode> toUnlock() const {
        switch (kind) {
            case Kind::none: return std::nullopt;
            case Kind::pin: return pin;
            case Kind::unreadable: break;
        }
        StoredPinCode standIn;
        standIn.length = kUnreadableLength;
        standIn.unreadable = problem;
        return standIn;
    }
    static constexpr int kUnreadableLength = 4;

    friend bool operator==(const PinReading&, const PinReading&) = default;
};

// The answer to typed digits.
struct PinCheck {
    enum class Outcome {
        matches,     // the right PIN
        wrong,       // another PIN (counted)
        waiting,     // not checked: the wait after wrong PINs runs
        unreadable,  // not checked: what is kept of the PIN cannot be read
        noPin,       // no PIN is kept (any more): nothing is left to guard
    };
    Outcome outcome = Outcome::wrong;
    // What is kept of the PIN after the check, for the screen to show (dots, wait, reason).
    PinReading reading;
};

}  // namespace purso

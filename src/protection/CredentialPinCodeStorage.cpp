/*
 * Keeps the PIN's verifier, its length and the count of wrong attempts as one JSON record, and
 * checks typed digits against it. Reads go through storedPinCode, which validates the record and
 * works out the wait still left; changes go through write, which replaces the whole record.
 * checkPinCode joins the two: it reads, refuses during a wait, runs the slow hash, reads again and
 * then writes the new count or clears it.
 */
#include "protection/CredentialPinCodeStorage.h"

#include <fmt/core.h>
#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/CredentialFile.h"
#include "protection/Sodium.h"

namespace purso {

using nlohmann::json;

namespace {

// The longest wait there is; a kept wait longer than this is damage.
constexpr double kLongestWait = 3600;
// More wrong PINs than anyone types; a larger count is damage.
constexpr std::int64_t kMostFailedAttempts = 1'000'000;

bool isPin(std::string_view pin) {
    return !pin.empty() &&
           pin.size() <= static_cast<std::size_t>(CredentialPinCodeStorage::kMaxPinLength) &&
           std::ranges::all_of(pin, [](char c) { return c >= '0' && c <= '9'; });
}

template <class Text>
void wipe(Text& text) {
    sodium_memzero(text.data(), text.size());
}

// What is kept under the key, or why it is no record of a PIN.
std::variant<StoredPinCode, std::string> parseRecord(const std::string& value) {
    // Malformed text gives a discarded value instead of an exception; that is no object, so the
    // next line turns it away.
    const json stored = json::parse(value, nullptr, /*allow_exceptions=*/false);
    if (!stored.is_object()) return std::string("no JSON object");
    const auto verifier = stored.find("verifier");
    const auto length = stored.find("length");
    if (verifier == stored.end() || !verifier->is_string()) return std::string("no verifier");
    if (length == stored.end() || !length->is_number_integer()) return std::string("no number of digits");
    // Checked as 64 bits before it is narrowed to int: 4294967300 would otherwise shrink to 4 and
    // pass.
    const auto digits = length->get<std::int64_t>();
    if (digits < 1 || digits > CredentialPinCodeStorage::kMaxPinLength)
        return std::string("a number of digits no PIN has");
    StoredPinCode record;
    record.verifier = verifier->get<std::string>();
    record.length = static_cast<int>(digits);
    if (!isArgon2idVerifier(record.verifier)) return std::string("no Argon2id verifier");
    // Checking a PIN costs what the verifier's own text asks for, so the limit has to be applied
    // before any hash is run.
    if (!isAffordableVerifier(record.verifier))
        return std::string("a verifier that costs more to check than the application's own");

    // recordText leaves out a count of zero, so a missing one is no damage.
    if (const auto failed = stored.find("failedAttempts"); failed != stored.end()) {
        if (!failed->is_number_integer()) return std::string("a count of wrong PINs that is no count");
        const auto count = failed->get<std::int64_t>();
        if (count < 0 || count > kMostFailedAttempts) return std::string("a count of wrong PINs that is no count");
        record.failedAttempts = static_cast<int>(count);
    }
    const auto waitEnd = stored.find("waitEnd");
    const auto waitLength = stored.find("waitLength");
    // The two tests differ exactly when one field is there without the other.
    if ((waitEnd == stored.end()) != (waitLength == stored.end())) return std::string("half a wait");
    if (waitEnd != stored.end()) {
        if (!waitEnd->is_number() || !waitLength->is_number()) return std::string("a wait that is no time");
        record.waitEnd = waitEnd->get<double>();
        record.waitLength = waitLength->get<double>();
        // The end need only be finite, however far off, since waitLeft cuts what is left to the
        // length, and that is held above 0 and at most 3600 here.
        if (!std::isfinite(record.waitEnd) || !std::isfinite(record.waitLength) || record.waitLength <= 0 ||
            record.waitLength > kLongestWait)
            return std::string("a wait that is no time");
    }
    return record;
}

std::string recordText(const StoredPinCode& stored) {
    // waitSeconds is not written: it depends on the clock and is worked out anew at each read.
    json record = {{"verifier", stored.verifier}, {"length", stored.length}};
    if (stored.failedAttempts > 0) record["failedAttempts"] = stored.failedAttempts;
    if (stored.waitLength > 0) {
        record["waitEnd"] = stored.waitEnd;
        record["waitLength"] = stored.waitLength;
    }
    return record.dump();
}

// How much of the kept wait is left at `now`: never more than its length, so a clock set back
// does not lengthen it.
double waitLeft(const StoredPinCode& stored, double now) {
    if (stored.waitLength <= 0) return 0;
    const double left = stored.waitEnd - now;
    if (left <= 0) return 0;
    // With an end of 1060 and a length of 60, 40 seconds are left at 1020; at 500 the difference
    // of 560 is cut to 60.
    return std::min(left, stored.waitLength);
}

void diagnose(const std::string& message) {
    fmt::print(stderr, "purso: PIN: {}\n", message);
}

}  // namespace

PinHashCost PinHashCost::interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

PinHashCost PinHashCost::cheapest() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

double CredentialPinCodeStorage::waitAfter(int failedAttempts) {
    static constexpr double waits[] = {30, 60, 5 * 60, 15 * 60};
    if (failedAttempts < kFreeAttempts) return 0;
    // The return above keeps this from going negative, which would wrap to a huge index. Five
    // wrong PINs give step 0 and 30 seconds, eight give step 3 and 900, nine run past the table
    // and give an hour.
    const auto step = static_cast<std::size_t>(failedAttempts - kFreeAttempts);
    return step < std::size(waits) ? waits[step] : kLongestWait;
}

CredentialPinCodeStorage::CredentialPinCodeStorage(std::shared_ptr<CredentialStore> credentials, PinHashCost cost,
                                                   std::shared_ptr<const Clock> clock)
    : credentials_(std::move(credentials)),
      cost_(cost),
      clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()) {}

PinReading CredentialPinCodeStorage::storedPinCode() const {
    auto value = credentials_->credential(pinCodeKey);
    // A damaged value is moved aside and what is there then is read; a value that keeps being
    // replaced by damaged ones is not waited for forever.
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::string why;
        switch (value.kind) {
            case CredentialReading::Kind::none: return PinReading::none();
            // A store that cannot be read is reported at once and nothing is moved aside; that is
            // done only for a value that was read and found damaged.
            case CredentialReading::Kind::unreadable: return PinReading::unreadable(value.problem);
            case CredentialReading::Kind::notText: why = "no text"; break;
            case CredentialReading::Kind::text: {
                auto parsed = parseRecord(value.text);
                if (auto* record = std::get_if<StoredPinCode>(&parsed)) {
                    record->waitSeconds = waitLeft(*record, clock_->now());
                    return PinReading::of(std::move(*record));
                }
                why = std::get<std::string>(parsed);
                break;
            }
        }
        // The value goes along as it was seen, so that the store can tell whether the key still
        // holds it. The answer is what the next round judges.
        value = credentials_->keepAside(pinCodeKey, value, why);
    }
    return PinReading::unreadable("what is kept of the PIN keeps changing into something damaged");
}

std::expected<void, std::string> CredentialPinCodeStorage::storePinCode(const std::optional<std::string>& pin) {
    // Removing the PIN removes the whole record, and with it the count and any wait.
    if (!pin) return write(std::nullopt);
    if (!isPin(*pin)) return std::unexpected(std::string("a PIN is made of digits only"));
    // The hash below draws a random salt, so libsodium has to be ready before it.
    if (!sodiumReady()) return std::unexpected(std::string("the system offers no source of randomness"));
    char verifier[crypto_pwhash_argon2id_STRBYTES];
    // Fails only when the memory for the hash cannot be had; the previous PIN then stays.
    if (crypto_pwhash_str_alg(verifier, pin->data(), pin->size(), cost_.operations, cost_.memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::unexpected(std::string("there is not enough memory"));
    // A fresh record: the count and wait kept for the previous PIN are not carried over.
    StoredPinCode stored;
    stored.verifier = verifier;
    stored.length = static_cast<int>(pin->size());
    return write(stored);
}

std::expected<void, std::string> CredentialPinCodeStorage::write(const std::optional<StoredPinCode>& stored) {
    // Held in a variable of its own because the view passed on the next line points into it.
    const auto text = stored ? std::optional<std::string>(recordText(*stored)) : std::nullopt;
    auto changed = credentials_->setCredential(pinCodeKey, text ? std::optional<std::string_view>(*text) : std::nullopt);
    if (!changed) return std::unexpected(std::move(changed.error().reason));
    return {};
}

PinCheck CredentialPinCodeStorage::checkPinCode(std::string_view pin) {
    using Outcome = PinCheck::Outcome;
    PinReading reading = storedPinCode();
    if (reading.kind == PinReading::Kind::none) return {Outcome::noPin, std::move(reading)};
    if (reading.kind == PinReading::Kind::unreadable) return {Outcome::unreadable, std::move(reading)};
    // A reference into reading, so changes made through it go out with the returned reading. After
    // reading is assigned anew below, it refers to the record read last.
    StoredPinCode& stored = reading.pin;
    const double now = clock_->now();

    // During a wait the digits are not looked at: the right PIN is refused too, and a wrong one is
    // not counted.
    if (stored.waitSeconds > 0) {
        // A "now" before the wait began is a clock set back: the wait starts again from now and
        // lasts its length, instead of until the clock comes back to where it was.
        if (now < stored.waitEnd - stored.waitLength) {
            // An end of 1060 with a length of 60 means the wait began at 1000; noticed at 500, it
            // now ends at 560.
            stored.waitEnd = now + stored.waitLength;
            if (auto written = write(stored); !written) diagnose("the wait cannot be kept: " + written.error());
        }
        return {Outcome::waiting, std::move(reading)};
    }
    // Digits of another length cannot be the PIN; they tell a guesser nothing.
    if (pin.size() != static_cast<std::size_t>(stored.length)) return {Outcome::wrong, std::move(reading)};

    const bool matches = pinCodeMatches(stored, pin);
    // The check took a while: count against what is kept now, and only for the same PIN.
    PinReading after = storedPinCode();
    if (after.kind == PinReading::Kind::none) return {Outcome::noPin, std::move(after)};
    if (after.kind == PinReading::Kind::unreadable) return {Outcome::unreadable, std::move(after)};
    // Another verifier means the PIN was set anew while the hash ran. The result concerns the old
    // one, so even a match is answered as wrong, and nothing is counted against the new PIN.
    if (after.pin.verifier != stored.verifier) return {Outcome::wrong, std::move(after)};
    reading = std::move(after);
    // Read again after the hash, so that the time it took is not taken off the new wait.
    const double checkedAt = clock_->now();
    if (matches) {
        // With nothing to clear, a right PIN causes no write. A write that fails is only reported,
        // and the PIN still matches.
        if (stored.failedAttempts > 0 || stored.waitLength > 0) {
            stored.failedAttempts = 0;
            stored.waitEnd = stored.waitLength = stored.waitSeconds = 0;
            if (auto written = write(stored); !written) diagnose("the count of wrong PINs cannot be reset: " + written.error());
        }
        return {Outcome::matches, std::move(reading)};
    }
    // Capped at the largest count parseRecord accepts; one more would make the record read as
    // damaged.
    stored.failedAttempts = std::min<int>(stored.failedAttempts + 1, kMostFailedAttempts);
    // The fourth wrong PIN in a row is only counted; the fifth begins a wait of 30 seconds from
    // checkedAt.
    if (const double wait = waitAfter(stored.failedAttempts); wait > 0) {
        stored.waitLength = wait;
        stored.waitEnd = checkedAt + wait;
        stored.waitSeconds = wait;
    }
    if (auto written = write(stored); !written) diagnose("the wrong PIN cannot be counted: " + written.error());
    return {Outcome::wrong, std::move(reading)};
}

std::shared_ptr<CredentialPinCodeStorage> makePinCodeStorage(const std::filesystem::path& dataFolder,
                                                             PinHashCost cost, std::shared_ptr<const Clock> clock) {
    return std::make_shared<CredentialPinCodeStorage>(std::make_shared<CredentialFile>(dataFolder), cost,
                                                      std::move(clock));
}

}  // namespace purso

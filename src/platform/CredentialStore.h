#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace purso {

// What one read of a key found.
struct CredentialReading {
    enum class Kind {
        none,        // no such key (or no store yet, or a damaged store that was moved aside)
        text,        // the key holds a text
        notText,     // the key holds something else (`text` holds it written as JSON)
        unreadable,  // the store cannot be read now; nothing is known of the key
    };
    Kind kind = Kind::none;
    std::string text;     // text and notText
    std::string problem;  // unreadable: why, in plain words

    static CredentialReading none() { return {}; }
    static CredentialReading of(std::string text) { return {Kind::text, std::move(text), {}}; }
    static CredentialReading unreadable(std::string problem) { return {Kind::unreadable, {}, std::move(problem)}; }

    friend bool operator==(const CredentialReading&, const CredentialReading&) = default;
};

// The machine's store of secrets of this user: texts by key, kept on this machine only, never
// copied into a backup or an export. Safe to use from any thread; every read sees the latest
// change of any process that uses the same store.
class CredentialStore {
public:
    struct Error {
        std::string reason;  // in plain words, for the user
    };

    virtual ~CredentialStore() = default;

    // What the key holds. A store that cannot be read is said so (unreadable), never taken for
    // one without the key: only a missing store, and a damaged one once it has been moved aside,
    // read as none.
    virtual CredentialReading credential(std::string_view key) const = 0;

    // Keeps the text (UTF-8) under the key, or removes the key with nothing. On failure the store
    // is as it was.
    virtual std::expected<void, Error> setCredential(std::string_view key,
                                                      std::optional<std::string_view> text) = 0;

    // The caller found what the key holds unusable (`seen`, as credential() read it): when the key
    // still holds that, the whole store is moved aside, damaged (`why` says how). Answers what the
    // key reads afterwards: none once moved aside, unreadable when it cannot be moved, or what it
    // holds now when it changed meanwhile.
    virtual CredentialReading keepAside(std::string_view key, const CredentialReading& seen,
                                        std::string_view why) = 0;
};

}  // namespace purso

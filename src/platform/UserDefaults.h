#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/Interval.h"

namespace purso {

// A moment kept in the user defaults. A type of its own so that a date key never reads back
// as a number and a number never passes for a date.
struct UserDefaultsDate {
    TimeStamp timeStamp = 0;
    friend bool operator==(const UserDefaultsDate&, const UserDefaultsDate&) = default;
};

using UserDefaultsValue =
    std::variant<bool, std::int64_t, std::string, UserDefaultsDate, std::vector<std::string>>;

using UserDefaultsValues = std::map<std::string, UserDefaultsValue, std::less<>>;

// The application's key-value store of preferences. Safe to use from any thread; a store that
// several processes share shows each one's changes to the others (see JsonFileUserDefaults).
class UserDefaults {
public:
    enum class Error { writeFailed };

    virtual ~UserDefaults() = default;

    // Values that answer reads of keys holding nothing of the asked type. They live in memory only
    // and are never written; registering a key again replaces its value.
    void registerDefaults(const UserDefaultsValues& defaults);
    std::optional<UserDefaultsValue> registeredValue(std::string_view key) const;

    // The value stored under the key; nothing when the key is absent or holds a value that none of
    // the value types can read.
    virtual std::optional<UserDefaultsValue> storedValue(std::string_view key) const = 0;

    // A change is seen by every later read at once, also when it could not be made durable; the
    // error only says that it will not survive the process.
    virtual std::expected<void, Error> set(std::string_view key, UserDefaultsValue value) = 0;
    virtual std::expected<void, Error> remove(std::string_view key) = 0;

    // Typed reads: the stored value when it has the type, else the registered value when it has
    // it, else nothing. A value of the wrong type therefore reads as if the key were missing.
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<std::string> text(std::string_view key) const;
    std::optional<TimeStamp> date(std::string_view key) const;
    std::optional<std::vector<std::string>> texts(std::string_view key) const;

private:
    template <typename T>
    std::optional<T> typed(std::string_view key) const;

    mutable std::mutex registeredMutex_;
    UserDefaultsValues registered_;
};

}  // namespace purso

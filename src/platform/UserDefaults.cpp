#include "platform/UserDefaults.h"

namespace purso {

void UserDefaults::registerDefaults(const UserDefaultsValues& defaults) {
    std::lock_guard lock(registeredMutex_);
    for (const auto& [key, value] : defaults) registered_.insert_or_assign(key, value);
}

std::optional<UserDefaultsValue> UserDefaults::registeredValue(std::string_view key) const {
    std::lock_guard lock(registeredMutex_);
    const auto found = registered_.find(key);
    if (found == registered_.end()) return std::nullopt;
    return found->second;
}

template <typename T>
std::optional<T> UserDefaults::typed(std::string_view key) const {
    if (const auto stored = storedValue(key))
        if (const T* value = std::get_if<T>(&*stored)) return *value;
    if (const auto registered = registeredValue(key))
        if (const T* value = std::get_if<T>(&*registered)) return *value;
    return std::nullopt;
}

std::optional<bool> UserDefaults::boolean(std::string_view key) const {
    return typed<bool>(key);
}

std::optional<std::int64_t> UserDefaults::integer(std::string_view key) const {
    return typed<std::int64_t>(key);
}

std::optional<std::string> UserDefaults::text(std::string_view key) const {
    return typed<std::string>(key);
}

std::optional<TimeStamp> UserDefaults::date(std::string_view key) const {
    if (const auto value = typed<UserDefaultsDate>(key)) return value->timeStamp;
    return std::nullopt;
}

std::optional<std::vector<std::string>> UserDefaults::texts(std::string_view key) const {
    return typed<std::vector<std::string>>(key);
}

}  // namespace purso

#pragma once

#include <map>
#include <mutex>

#include "platform/UserDefaults.h"

namespace purso::testing {

// User defaults kept in memory. A test can look at what was really stored (registered defaults
// are not) and make writes fail.
class InMemoryUserDefaults final : public UserDefaults {
public:
    std::optional<UserDefaultsValue> storedValue(std::string_view key) const override {
        std::lock_guard lock(mutex_);
        const auto found = values_.find(key);
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }

    std::expected<void, Error> set(std::string_view key, UserDefaultsValue value) override {
        std::lock_guard lock(mutex_);
        values_.insert_or_assign(std::string(key), std::move(value));
        return result();
    }

    std::expected<void, Error> remove(std::string_view key) override {
        std::lock_guard lock(mutex_);
        if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
        return result();
    }

    UserDefaultsValues stored() const {
        std::lock_guard lock(mutex_);
        return values_;
    }

    void setWritesFail(bool fail) { writesFail_ = fail; }

private:
    std::expected<void, Error> result() const {
        if (writesFail_) return std::unexpected(Error::writeFailed);
        return {};
    }

    mutable std::mutex mutex_;
    UserDefaultsValues values_;
    bool writesFail_ = false;
};

}  // namespace purso::testing

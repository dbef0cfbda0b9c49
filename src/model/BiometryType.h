#pragma once

#include <expected>
#include <functional>
#include <string>
#include <utility>

namespace purso {

// Which biometric check the machine offers to unlock the application.
enum class BiometryType { faceID, touchID, fingerprint, none };

// The answer of a biometric check as the screens see it: success, or why it failed (cancelled,
// no match, no device).
using BiometryCheckResult = std::expected<void, std::string>;

// One biometric check that was asked for, held by whoever asked: `end`, or letting the handle
// go, ends the check if it still runs (the device is given back at once) and its completion is
// then never called. A check that has answered, an empty handle and a second `end` end nothing.
class [[nodiscard]] BiometryCheck {
public:
    BiometryCheck() = default;
    explicit BiometryCheck(std::function<void()> end) : end_(std::move(end)) {}
    BiometryCheck(const BiometryCheck&) = delete;
    BiometryCheck& operator=(const BiometryCheck&) = delete;
    BiometryCheck(BiometryCheck&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    BiometryCheck& operator=(BiometryCheck&& other) noexcept {
        if (this != &other) {
            end();
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    ~BiometryCheck() { end(); }

    void end() {
        if (auto end = std::exchange(end_, nullptr)) end();
    }

private:
    std::function<void()> end_;
};

}  // namespace purso

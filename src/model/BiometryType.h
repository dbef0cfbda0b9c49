#pragma once

#include <expected>
#include <string>

namespace purso {

// Which biometric check the machine offers to unlock the application.
enum class BiometryType { faceID, touchID, fingerprint, none };

// The answer of a biometric check as the screens see it: success, or why it failed (cancelled,
// no match, no device).
using BiometryCheckResult = std::expected<void, std::string>;

}  // namespace purso

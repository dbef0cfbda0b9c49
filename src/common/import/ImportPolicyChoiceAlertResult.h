#pragma once

#include <optional>

#include "exchange/ImportPolicy.h"

namespace purso {

// The answer of the import policy choice: a policy, or cancel.
struct ImportPolicyChoiceAlertResult {
    std::optional<ImportPolicy> policy;  // nothing: cancel

    static ImportPolicyChoiceAlertResult chosen(ImportPolicy p) { return {p}; }
    static ImportPolicyChoiceAlertResult cancel() { return {}; }
    bool isCancel() const { return !policy; }

    friend bool operator==(const ImportPolicyChoiceAlertResult&, const ImportPolicyChoiceAlertResult&) = default;
};

}  // namespace purso

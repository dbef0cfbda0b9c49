#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/import/ImportPolicyChoiceAlertResult.h"
#include "kit/alerts/AlertController.h"

namespace purso {

// What the policy choice says of the file: its name (none when empty) and its entries.
struct ImportFileSummary {
    std::string name;
    std::int64_t entryCount = 0;
};

// The alert asked before an import: the file and its entries, what each policy does, then
// Replace, Add, Merge and Cancel. The completion receives the answer once.
std::shared_ptr<AlertController> makeImportPolicyChoice(const ImportFileSummary& file,
                                                        std::function<void(ImportPolicyChoiceAlertResult)> completion);

}  // namespace purso

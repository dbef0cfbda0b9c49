#pragma once

#include <functional>
#include <memory>

#include "app/dialogues/ImportPolicyChoiceAlertResult.h"
#include "kit/alerts/AlertController.h"

namespace purso {

// The alert asked before an import: what each policy does, then Replace, Add, Merge and
// Cancel. The completion receives the answer once.
std::shared_ptr<AlertController> makeImportPolicyChoice(std::function<void(ImportPolicyChoiceAlertResult)> completion);

}  // namespace purso

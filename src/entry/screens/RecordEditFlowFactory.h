#pragma once

#include <functional>
#include <memory>

#include "entry/screens/RecordFlowDelegate.h"
#include "kit/Coordinator.h"
#include "kit/NavigationController.h"
#include "model/Record.h"

namespace purso {

// Makes the entry flow that edits `record` on `stack`, reporting to `delegate`; the caller
// starts it and keeps it as a child. Supplied by the entry subsystem.
using RecordEditFlowFactory = std::function<std::shared_ptr<Coordinator>(
    const Record& record, std::shared_ptr<NavigationController> stack, RecordFlow::Delegate& delegate)>;

}  // namespace purso

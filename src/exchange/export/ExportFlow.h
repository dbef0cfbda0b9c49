#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/filters/CategoryPredicateScreen.h"
#include "common/filters/PeriodPredicateFlow.h"
#include "exchange/export/ExportScreen.h"
#include "kit/Coordinator.h"

// The export flow: the export screen, the period choice and the category filter for the export.
namespace purso::ExportFlow {

// Every question of the flow's screens: the export screen's, the period choice's (the export's
// stored period, the date input kind) and the category filter's (the categories, the stored names).
class DataSource : public ExportScreen::DataSource, public virtual PeriodPredicateFlow::DataSource {};

// The export itself, what becomes of the file, and the category filter's storing.
class ActionDelegate : public ExportScreen::ExportDelegate, public ExportScreen::ActionDelegate {
public:
    // Stores a category filter under the purpose; nothing removes it (the filter covers every
    // category).
    virtual void saveCategoryNames(const std::optional<std::vector<std::string>>& names,
                                   CategoryPredicateScreen::Purpose purpose) = 0;
};

// The flow's parent.
class Delegate {
public:
    virtual ~Delegate() = default;
    // The export screen left the stack (the user went back); the parent drops the flow.
    virtual void exportFlowDidFinish(Coordinator& flow) = 0;
};

}  // namespace purso::ExportFlow

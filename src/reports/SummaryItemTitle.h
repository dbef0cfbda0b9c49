#pragma once

#include <string>

#include "model/Summary.h"

namespace purso {

// "ReportFlow"/"income", "expenses" or "total": the title of a summary line's section or row.
std::string summaryItemTitle(SummaryItem item);

}  // namespace purso

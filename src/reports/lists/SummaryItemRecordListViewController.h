#pragma once

#include "reports/SummaryItemRecordListScreenInput.h"
#include "reports/lists/GenericReportPredicateRecordListViewController.h"

namespace purso {

// The entries behind a summary line of the report's root screen (income, expenses or total),
// titled with the line's own text; entries of several days under their days' headers.
class SummaryItemRecordListViewController final : public GenericReportPredicateRecordListViewController {
public:
    SummaryItemRecordListViewController(SummaryItemRecordListScreen::Input input, const PresentationServices& services);
};

}  // namespace purso

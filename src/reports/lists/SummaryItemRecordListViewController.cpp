#include "reports/lists/SummaryItemRecordListViewController.h"

#include "reports/SummaryItemTitle.h"

namespace purso {

SummaryItemRecordListViewController::SummaryItemRecordListViewController(SummaryItemRecordListScreen::Input input,
                                                                         const PresentationServices& services)
    : GenericReportPredicateRecordListViewController(
          std::make_shared<const SummaryItemRecordListScreen::Input>(input), services, true) {
    setTitle(summaryItemTitle(input.summaryItem));
}

}  // namespace purso

#pragma once

#include "reports/DayRecordListScreenInput.h"
#include "reports/lists/GenericReportPredicateRecordListViewController.h"

namespace purso {

// The entries of one day of the report by days, titled with the day's full date; the one
// section has no header, since the title already names the day.
class DayRecordListViewController final : public GenericReportPredicateRecordListViewController {
public:
    DayRecordListViewController(DayRecordListScreen::Input input, const PresentationServices& services);
};

}  // namespace purso

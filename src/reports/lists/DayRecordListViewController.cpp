#include "reports/lists/DayRecordListViewController.h"

#include <unicode/locid.h>

namespace purso {

DayRecordListViewController::DayRecordListViewController(DayRecordListScreen::Input input,
                                                         const PresentationServices& services)
    : GenericReportPredicateRecordListViewController(std::make_shared<const DayRecordListScreen::Input>(input),
                                                     services, false) {
    const auto& day = input.day.data;
    setTitle(services.periodFormatter->dayText(day.year, day.month, day.day, DayStringFormat::full,
                                               icu::Locale::getDefault()));
}

}  // namespace purso

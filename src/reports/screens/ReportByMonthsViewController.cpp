#include "reports/screens/ReportByMonthsViewController.h"

#include "text/LocalizedText.h"

namespace purso {

ReportByMonthsViewController::ReportByMonthsViewController(
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
    std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : rows_(std::make_shared<ReportByPeriodsDataSource<Month>>(std::move(amountFormatter), std::move(periodFormatter))) {
    setTitle(localizedText("ReportFlow", "byPeriods"));
}

void ReportByMonthsViewController::showRecords(const std::vector<Record>& records,
                                               const RecordFetchPredicate& /*predicate*/) {
    rows_->setReport(dataSource->makeReportByMonths(records));
    notify(ScreenChange::Kind::reloadData);
}

void ReportByMonthsViewController::forgetFigures() { rows_->report.reset(); }

void ReportByMonthsViewController::didSelectRow(IndexPath indexPath) {
    const auto item = rows_->item(indexPath);
    if (!item) return;
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    if (!delegate) return;
    auto keepAlive = shared_from_this();
    delegate->monthChosen(item->period);
}

}  // namespace purso

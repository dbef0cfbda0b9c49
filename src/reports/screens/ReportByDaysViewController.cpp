#include "reports/screens/ReportByDaysViewController.h"

#include "reports/ReportSelection.h"

namespace purso {

ReportByDaysViewController::ReportByDaysViewController(
    ReportByDaysScreen::Input input, std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
    std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : input(std::move(input)),
      rows_(std::make_shared<ReportByPeriodsDataSource<Day>>(std::move(amountFormatter), std::move(periodFormatter))) {
    setTitle(reportPeriodText(this->input.month, *rows_->periodStringFormatter));
}

void ReportByDaysViewController::showRecords(const std::vector<Record>& records,
                                             const RecordFetchPredicate& /*predicate*/) {
    // The month as the records hold it now: its entry count changes whenever one of its entries
    // is added, edited or deleted while this screen waits in the stack, and it is still the month.
    const Month* month = nullptr;
    for (const Record& record : records) {
        if (record.month->id == input.month.id && record.month->data == input.month.data) {
            month = &*record.month;
            break;
        }
    }
    rows_->setReport(month ? dataSource->makeReportByDays(recordsOfMonth(records, *month))
                           : GenericReportByPeriods<Day>{});
    notify(ScreenChange::Kind::reloadData);
}

void ReportByDaysViewController::forgetFigures() { rows_->report.reset(); }

void ReportByDaysViewController::didSelectRow(IndexPath indexPath) {
    const auto item = rows_->item(indexPath);
    if (!item) return;
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    if (!delegate) return;
    auto keepAlive = shared_from_this();
    delegate->dayChosen(item->period);
}

}  // namespace purso

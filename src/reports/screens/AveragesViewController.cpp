#include "reports/screens/AveragesViewController.h"

#include "reports/ReportSelection.h"
#include "text/LocalizedText.h"

namespace purso {

AveragesViewController::AveragesViewController(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                                               std::shared_ptr<const DayCounterService> dayCounter)
    : dayCounter_(std::move(dayCounter)), rows_(std::make_shared<AveragesDataSource>(std::move(amountFormatter))) {
    setTitle(localizedText("ReportFlow", "averages"));
}

void AveragesViewController::showRecords(const std::vector<Record>& records, const RecordFetchPredicate& predicate) {
    const int dayCount = averagesDayCount(predicate.interval, records, *dayCounter_);
    rows_->averages = dataSource->makeAverages(records, dayCount);
    notify(ScreenChange::Kind::reloadData);
}

void AveragesViewController::forgetFigures() {
    rows_->averages.reset();
    notify(ScreenChange::Kind::reloadData);
}

}  // namespace purso

#include "reports/screens/ReportViewController.h"

#include "text/LocalizedText.h"

namespace purso {

ReportViewController::ReportViewController(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                                           std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : rows_(std::make_shared<ReportDataSource>(std::move(amountFormatter), std::move(periodFormatter))) {
    setTitle(localizedText("ReportFlow", "reportTitle"));
    setPrefersLargeTitle(true);
}

void ReportViewController::reloadData() {
    rows_->periodType = dataSource ? std::optional(dataSource->storedPeriodType()) : std::nullopt;
    ReportRecordsViewController::reloadData();
}

void ReportViewController::showRecords(const std::vector<Record>& records, const RecordFetchPredicate& predicate) {
    rows_->categories = categoryPredicateType(predicate);
    rows_->summary = dataSource->makeSummary(records);
    notify(ScreenChange::Kind::reloadData);
}

void ReportViewController::forgetFigures() {
    rows_->summary.reset();
    notify(ScreenChange::Kind::reloadData);
}

void ReportViewController::viewDidAppear(bool /*animated*/) {
    // Nothing is offered over a locked journal (the rating prompt among others).
    if (!dataSource || dataSource->pinCodeToUnlock() || !delegate) return;
    auto keepAlive = shared_from_this();
    delegate->reportScreenAppeared();
}

void ReportViewController::didSelectRow(IndexPath indexPath) {
    const auto item = rows_->item(indexPath);
    if (!item) return;
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    if (!delegate) return;
    auto keepAlive = shared_from_this();
    switch (item->kind) {
        case ReportItem::Kind::period: return delegate->periodRowChosen();
        case ReportItem::Kind::categories: return delegate->categoriesRowChosen();
        case ReportItem::Kind::summaryItem: return delegate->summaryItemChosen(item->summary);
        case ReportItem::Kind::reportType: return delegate->reportTypeChosen(item->type);
    }
}

}  // namespace purso

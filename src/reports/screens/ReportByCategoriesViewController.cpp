#include "reports/screens/ReportByCategoriesViewController.h"

#include "text/LocalizedText.h"

namespace purso {

ReportByCategoriesViewController::ReportByCategoriesViewController(
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter)
    : rows_(std::make_shared<ReportByCategoriesDataSource<Category>>(std::move(amountFormatter))) {
    setTitle(localizedText("ReportFlow", "byCategories"));
}

void ReportByCategoriesViewController::showRecords(const std::vector<Record>& records,
                                                   const RecordFetchPredicate& /*predicate*/) {
    const Summary summary = dataSource->makeSummary(records);
    rows_->setReport(dataSource->makeReportByCategories(records, summary));
    notify(ScreenChange::Kind::reloadData);
}

void ReportByCategoriesViewController::forgetFigures() { rows_->report.reset(); }

void ReportByCategoriesViewController::didSelectRow(IndexPath indexPath) {
    const auto item = rows_->item(indexPath);
    if (!item) return;
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    if (!delegate) return;
    auto keepAlive = shared_from_this();
    delegate->categoryChosen(*this, item->category, item->summaryItem);
}

}  // namespace purso

#include "reports/screens/ReportBySubcategoriesViewController.h"

#include "reports/ReportSelection.h"

namespace purso {

ReportBySubcategoriesViewController::ReportBySubcategoriesViewController(
    ReportBySubcategoriesScreen::Input input, std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter)
    : input(std::move(input)),
      rows_(std::make_shared<ReportByCategoriesDataSource<Subcategory>>(std::move(amountFormatter))) {
    setTitle(this->input.category.data.name);
}

void ReportBySubcategoriesViewController::showRecords(const std::vector<Record>& records,
                                                      const RecordFetchPredicate& /*predicate*/) {
    const auto selected = recordsOfCategory(records, input.category, input.summaryItem);
    const Summary summary = dataSource->makeSummary(selected);
    rows_->setReport(dataSource->makeReportBySubcategories(selected, summary));
    notify(ScreenChange::Kind::reloadData);
}

void ReportBySubcategoriesViewController::forgetFigures() { rows_->report.reset(); }

void ReportBySubcategoriesViewController::didSelectRow(IndexPath indexPath) {
    const auto item = rows_->item(indexPath);
    if (!item) return;
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    if (!delegate) return;
    auto keepAlive = shared_from_this();
    delegate->subcategoryChosen(*this, item->category, input.category, item->summaryItem);
}

}  // namespace purso

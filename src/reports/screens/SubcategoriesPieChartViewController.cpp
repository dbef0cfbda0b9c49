#include "reports/screens/SubcategoriesPieChartViewController.h"

#include "reports/ReportSelection.h"

namespace purso {

SubcategoriesPieChartViewController::SubcategoriesPieChartViewController(SubcategoriesPieChartScreen::Input input)
    : input(std::move(input)), charts_(std::make_shared<PieChartReportDataSource<Subcategory>>()) {
    setTitle(this->input.category.data.name);
}

void SubcategoriesPieChartViewController::showRecords(const std::vector<Record>& records,
                                                      const RecordFetchPredicate& /*predicate*/) {
    const auto selected = recordsOfCategory(records, input.category, input.summaryItem);
    const Summary summary = dataSource->makeSummary(selected);
    charts_->setReport(dataSource->makeReportBySubcategories(selected, summary));
    notify(ScreenChange::Kind::reloadData);
}

void SubcategoriesPieChartViewController::forgetFigures() { charts_->report.reset(); }

void SubcategoriesPieChartViewController::didTapSlice(IndexPath indexPath, const std::string& sliceId) {
    const auto chosen = charts_->resolveTap(indexPath, sliceId);
    if (!chosen || !delegate) return;
    auto keepAlive = shared_from_this();
    delegate->subcategoryChosen(*this, chosen->first, input.category, chosen->second);
}

}  // namespace purso

#include "reports/screens/CategoriesPieChartViewController.h"

#include "text/LocalizedText.h"

namespace purso {

CategoriesPieChartViewController::CategoriesPieChartViewController()
    : charts_(std::make_shared<PieChartReportDataSource<Category>>()) {
    setTitle(localizedText("ReportFlow", "pieChart"));
}

void CategoriesPieChartViewController::showRecords(const std::vector<Record>& records,
                                                   const RecordFetchPredicate& /*predicate*/) {
    const Summary summary = dataSource->makeSummary(records);
    charts_->setReport(dataSource->makeReportByCategories(records, summary));
    notify(ScreenChange::Kind::reloadData);
}

void CategoriesPieChartViewController::forgetFigures() { charts_->report.reset(); }

void CategoriesPieChartViewController::didTapSlice(IndexPath indexPath, const std::string& sliceId) {
    const auto chosen = charts_->resolveTap(indexPath, sliceId);
    if (!chosen || !delegate) return;
    auto keepAlive = shared_from_this();
    delegate->categoryChosen(*this, chosen->first, chosen->second);
}

}  // namespace purso

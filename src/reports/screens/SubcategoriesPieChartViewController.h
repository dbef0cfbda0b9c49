#pragma once

#include <memory>

#include "reports/screens/PieChartReportDataSource.h"
#include "reports/screens/ReportRecordsViewController.h"
#include "reports/screens/SubcategoriesPieChartScreen.h"

namespace purso {

// One category's entries of the report (those its input's chart counts) as pie charts by
// subcategory; a subcategory's slice opens the entries behind it.
class SubcategoriesPieChartViewController final : public ReportRecordsViewController {
public:
    explicit SubcategoriesPieChartViewController(SubcategoriesPieChartScreen::Input input);

    const SubcategoriesPieChartScreen::Input input;
    SubcategoriesPieChartScreen::DataSource* dataSource = nullptr;  // not owned
    SubcategoriesPieChartScreen::Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return charts_.get(); }
    const PieChartReportDataSource<Subcategory>& charts() const { return *charts_; }
    void didTapSlice(IndexPath indexPath, const std::string& sliceId) override;

protected:
    ReportRecordsSource* recordsSource() const override { return dataSource; }
    void showRecords(const std::vector<Record>& records, const RecordFetchPredicate& predicate) override;
    void forgetFigures() override;

private:
    std::shared_ptr<PieChartReportDataSource<Subcategory>> charts_;
};

}  // namespace purso

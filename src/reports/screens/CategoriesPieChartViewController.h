#pragma once

#include <memory>

#include "reports/screens/CategoriesPieChartScreen.h"
#include "reports/screens/PieChartReportDataSource.h"
#include "reports/screens/ReportRecordsViewController.h"

namespace purso {

// The report by categories as up to three pie charts (income, expenses, net total); a
// category's slice opens its subcategories' charts.
class CategoriesPieChartViewController final : public ReportRecordsViewController {
public:
    CategoriesPieChartViewController();

    CategoriesPieChartScreen::DataSource* dataSource = nullptr;  // not owned
    CategoriesPieChartScreen::Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return charts_.get(); }
    const PieChartReportDataSource<Category>& charts() const { return *charts_; }
    void didTapSlice(IndexPath indexPath, const std::string& sliceId) override;

protected:
    ReportRecordsSource* recordsSource() const override { return dataSource; }
    void showRecords(const std::vector<Record>& records, const RecordFetchPredicate& predicate) override;
    void forgetFigures() override;

private:
    std::shared_ptr<PieChartReportDataSource<Category>> charts_;
};

}  // namespace purso

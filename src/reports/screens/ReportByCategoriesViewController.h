#pragma once

#include <memory>

#include "reports/screens/ReportByCategoriesDataSource.h"
#include "reports/screens/ReportByCategoriesScreen.h"
#include "reports/screens/ReportRecordsViewController.h"

namespace purso {

// The report records' income, expenses and net total split by category, with each category's
// share; a row opens that category's report by subcategories.
class ReportByCategoriesViewController final : public ReportRecordsViewController {
public:
    explicit ReportByCategoriesViewController(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter);

    ReportByCategoriesScreen::DataSource* dataSource = nullptr;  // not owned
    ReportByCategoriesScreen::Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return rows_.get(); }
    const ReportByCategoriesDataSource<Category>& rows() const { return *rows_; }
    void didSelectRow(IndexPath indexPath) override;

protected:
    ReportRecordsSource* recordsSource() const override { return dataSource; }
    void showRecords(const std::vector<Record>& records, const RecordFetchPredicate& predicate) override;
    void forgetFigures() override;

private:
    std::shared_ptr<ReportByCategoriesDataSource<Category>> rows_;
};

}  // namespace purso

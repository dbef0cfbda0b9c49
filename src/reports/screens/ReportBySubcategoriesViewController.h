#pragma once

#include <memory>

#include "reports/screens/ReportByCategoriesDataSource.h"
#include "reports/screens/ReportBySubcategoriesScreen.h"
#include "reports/screens/ReportRecordsViewController.h"

namespace purso {

// One category's entries of the report (those its input's list counts) split by subcategory;
// entries without one form the "no subcategory" row. A row opens the entries behind it.
class ReportBySubcategoriesViewController final : public ReportRecordsViewController {
public:
    ReportBySubcategoriesViewController(ReportBySubcategoriesScreen::Input input,
                                        std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter);

    const ReportBySubcategoriesScreen::Input input;
    ReportBySubcategoriesScreen::DataSource* dataSource = nullptr;  // not owned
    ReportBySubcategoriesScreen::Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return rows_.get(); }
    const ReportByCategoriesDataSource<Subcategory>& rows() const { return *rows_; }
    void didSelectRow(IndexPath indexPath) override;

protected:
    ReportRecordsSource* recordsSource() const override { return dataSource; }
    void showRecords(const std::vector<Record>& records, const RecordFetchPredicate& predicate) override;
    void forgetFigures() override;

private:
    std::shared_ptr<ReportByCategoriesDataSource<Subcategory>> rows_;
};

}  // namespace purso

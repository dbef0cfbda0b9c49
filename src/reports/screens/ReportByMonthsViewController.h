#pragma once

#include <memory>

#include "reports/screens/ReportByMonthsScreen.h"
#include "reports/screens/ReportByPeriodsDataSource.h"
#include "reports/screens/ReportRecordsViewController.h"

namespace purso {

// What came in and went out in each month of the report records, newest first, as bars scaled
// to the largest amount of any month; a month opens its report by days.
class ReportByMonthsViewController final : public ReportRecordsViewController {
public:
    ReportByMonthsViewController(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                                 std::shared_ptr<const PeriodStringFormatter> periodFormatter);

    ReportByMonthsScreen::DataSource* dataSource = nullptr;  // not owned
    ReportByMonthsScreen::Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return rows_.get(); }
    const ReportByPeriodsDataSource<Month>& rows() const { return *rows_; }
    void didSelectRow(IndexPath indexPath) override;

protected:
    ReportRecordsSource* recordsSource() const override { return dataSource; }
    void showRecords(const std::vector<Record>& records, const RecordFetchPredicate& predicate) override;
    void forgetFigures() override;

private:
    std::shared_ptr<ReportByPeriodsDataSource<Month>> rows_;
};

}  // namespace purso

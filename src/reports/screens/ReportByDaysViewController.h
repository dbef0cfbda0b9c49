#pragma once

#include <memory>

#include "reports/screens/ReportByDaysScreen.h"
#include "reports/screens/ReportByPeriodsDataSource.h"
#include "reports/screens/ReportRecordsViewController.h"

namespace purso {

// What came in and went out on each day of one month of the report records, newest first, as
// bars scaled to the largest amount of any day of that month; a day opens its entries.
class ReportByDaysViewController final : public ReportRecordsViewController {
public:
    ReportByDaysViewController(ReportByDaysScreen::Input input,
                               std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                               std::shared_ptr<const PeriodStringFormatter> periodFormatter);

    const ReportByDaysScreen::Input input;
    ReportByDaysScreen::DataSource* dataSource = nullptr;  // not owned
    ReportByDaysScreen::Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return rows_.get(); }
    const ReportByPeriodsDataSource<Day>& rows() const { return *rows_; }
    void didSelectRow(IndexPath indexPath) override;

protected:
    ReportRecordsSource* recordsSource() const override { return dataSource; }
    void showRecords(const std::vector<Record>& records, const RecordFetchPredicate& predicate) override;
    void forgetFigures() override;

private:
    std::shared_ptr<ReportByPeriodsDataSource<Day>> rows_;
};

}  // namespace purso

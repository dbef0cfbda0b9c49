#pragma once

#include <memory>

#include "model/DayCounterService.h"
#include "reports/screens/AveragesDataSource.h"
#include "reports/screens/AveragesScreen.h"
#include "reports/screens/ReportRecordsViewController.h"

namespace purso {

// The daily, weekly, monthly and yearly averages of the report records' income, expenses and
// total, over the days the report covers: the whole saved period, or for all entries the span
// from the oldest to the newest.
class AveragesViewController final : public ReportRecordsViewController {
public:
    AveragesViewController(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                           std::shared_ptr<const DayCounterService> dayCounter);

    AveragesScreen::DataSource* dataSource = nullptr;  // not owned

    const TableDataSource* tableDataSource() const override { return rows_.get(); }
    const AveragesDataSource& rows() const { return *rows_; }

protected:
    ReportRecordsSource* recordsSource() const override { return dataSource; }
    void showRecords(const std::vector<Record>& records, const RecordFetchPredicate& predicate) override;
    void forgetFigures() override;

private:
    std::shared_ptr<const DayCounterService> dayCounter_;
    std::shared_ptr<AveragesDataSource> rows_;
};

}  // namespace purso

#pragma once

#include <memory>

#include "reports/screens/ReportDataSource.h"
#include "reports/screens/ReportRecordsViewController.h"
#include "reports/screens/ReportScreen.h"

namespace purso {

// The report tab's root: what the reports cover (period, categories), the summary of the report
// records and the four reports. Everything is read anew each time it is about to appear.
class ReportViewController final : public ReportRecordsViewController {
public:
    ReportViewController(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                         std::shared_ptr<const PeriodStringFormatter> periodFormatter);

    ReportScreen::DataSource* dataSource = nullptr;  // not owned
    ReportScreen::Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return rows_.get(); }
    const ReportDataSource& rows() const { return *rows_; }
    void didSelectRow(IndexPath indexPath) override;
    // Reads the saved period, then asks for the records behind the summary.
    void reloadData() override;

protected:
    void viewDidAppear(bool animated) override;
    ReportRecordsSource* recordsSource() const override { return dataSource; }
    void showRecords(const std::vector<Record>& records, const RecordFetchPredicate& predicate) override;
    void forgetFigures() override;

private:
    std::shared_ptr<ReportDataSource> rows_;
};

}  // namespace purso

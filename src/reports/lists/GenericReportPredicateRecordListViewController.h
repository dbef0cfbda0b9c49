#pragma once

#include <cstdint>
#include <memory>

#include "common/PresentationServices.h"
#include "common/RecordListDataSource.h"
#include "kit/CanReloadData.h"
#include "kit/TableViewController.h"
#include "reports/GenericReportPredicateRecordListInput.h"
#include "reports/lists/GenericReportPredicateRecordListScreen.h"

namespace purso {

// The entries behind a report figure, grouped by day, newest first. Each time it is about to
// appear and whenever it is told to reload, it asks for the report records and lists those its
// input keeps; only the answer to its latest question is shown, and none after the screen has
// gone. The list shares the report records (it holds positions in them), so half a million
// entries are listed without copying one. Its rows cannot be deleted: entries are changed by
// opening them. Never a large title.
class GenericReportPredicateRecordListViewController : public TableViewController, public CanReloadData {
public:
    // `displayHeaderForOnlySection`: whether a list of a single day still shows that day's header.
    GenericReportPredicateRecordListViewController(std::shared_ptr<const GenericReportPredicateRecordListInput> input,
                                                   const PresentationServices& services,
                                                   bool displayHeaderForOnlySection);

    GenericReportPredicateRecordListScreen::DataSource* dataSource = nullptr;  // not owned
    GenericReportPredicateRecordListScreen::Delegate* delegate = nullptr;      // not owned

    const GenericReportPredicateRecordListInput& input() const { return *input_; }

    const TableDataSource* tableDataSource() const override { return recordList_.get(); }
    void didSelectRow(IndexPath indexPath) override;
    void commitDelete(IndexPath indexPath) override;
    void reloadData() override;

protected:
    void viewWillAppear(bool animated) override;

private:
    void showRecords(RecordArray records);

    std::shared_ptr<const GenericReportPredicateRecordListInput> input_;
    std::shared_ptr<RecordListDataSource> recordList_;
    std::uint64_t latestRequest_ = 0;
};

}  // namespace purso

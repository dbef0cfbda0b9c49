#pragma once

#include <memory>

#include "common/RecordListDataSource.h"
#include "journal/JournalFlow.h"
#include "kit/CanReloadData.h"
#include "kit/TableViewController.h"

namespace purso {

// The entries of one day, newest first, in one section without a header; read anew each time
// it appears. A swipe deletes an entry at once.
class DayViewController final : public TableViewController, public CanReloadData {
public:
    DayViewController(Day input, std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                      std::shared_ptr<const PeriodStringFormatter> periodFormatter);

    const Day input;
    DayScreen::DataSource* dataSource = nullptr;            // not owned
    DayScreen::Delegate* delegate = nullptr;                // not owned
    JournalFlow::ActionDelegate* actionDelegate = nullptr;  // not owned

    const TableDataSource* tableDataSource() const override { return recordList_.get(); }
    void didSelectRow(IndexPath indexPath) override;
    void commitDelete(IndexPath indexPath) override;
    void reloadData() override;

protected:
    void viewWillAppear(bool animated) override;

private:
    RecordListDataSource& recordList();

    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter_;
    std::shared_ptr<const PeriodStringFormatter> periodFormatter_;
    std::shared_ptr<RecordListDataSource> recordList_;
};

}  // namespace purso

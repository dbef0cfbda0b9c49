#pragma once

#include <memory>

#include "journal/JournalFlow.h"
#include "journal/JournalPeriodListDataSource.h"
#include "kit/CanReloadData.h"
#include "kit/TableViewController.h"

namespace purso {

// The days of one month with their entry counts; read anew each time it appears.
class MonthViewController final : public TableViewController, public CanReloadData {
public:
    MonthViewController(Month input, std::shared_ptr<const PeriodStringFormatter> formatter);

    const Month input;
    MonthScreen::DataSource* dataSource = nullptr;          // not owned
    MonthScreen::Delegate* delegate = nullptr;              // not owned
    JournalFlow::ActionDelegate* actionDelegate = nullptr;  // not owned

    const TableDataSource* tableDataSource() const override { return dayList_.get(); }
    void didSelectRow(IndexPath indexPath) override;
    void commitDelete(IndexPath indexPath) override;
    void reloadData() override;

protected:
    void viewWillAppear(bool animated) override;

private:
    JournalPeriodListDataSource<Day>& dayList();

    std::shared_ptr<const PeriodStringFormatter> formatter_;
    std::shared_ptr<JournalPeriodListDataSource<Day>> dayList_;
};

}  // namespace purso

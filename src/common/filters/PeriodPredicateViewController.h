#pragma once

#include <memory>

#include "common/filters/PeriodPredicateDataSource.h"
#include "common/filters/PeriodPredicateScreen.h"
#include "kit/TableViewController.h"

namespace purso {

class MainQueue;

// The period list: the stored period type checked, read anew each time the list appears. A
// tap on a named period or on all records stores it, moves the checkmark and tells the
// delegate; a tap on the custom row asks for the custom interval screen. Hides the tab bar and
// never shows a large title. When it leaves the stack, the delegate hears it once.
class PeriodPredicateViewController final : public TableViewController {
public:
    PeriodPredicateViewController(std::shared_ptr<const PeriodStringFormatter> periodFormatter,
                                  std::shared_ptr<MainQueue> mainQueue);

    PeriodPredicateScreen::DataSource* dataSource = nullptr;  // not owned
    PeriodPredicateScreen::Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return list().get(); }
    void didSelectRow(IndexPath indexPath) override;

    // Reads the stored period type and rebuilds the rows.
    void reloadData();

protected:
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    // Made on first use.
    const std::shared_ptr<PeriodPredicateDataSource>& list() const;

    std::shared_ptr<const PeriodStringFormatter> periodFormatter_;
    std::shared_ptr<MainQueue> mainQueue_;
    mutable std::shared_ptr<PeriodPredicateDataSource> list_;
};

}  // namespace purso

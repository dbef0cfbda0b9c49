#pragma once

#include <memory>
#include <optional>

#include "common/filters/CustomPeriodDataSource.h"
#include "common/filters/CustomPeriodScreen.h"
#include "kit/TableViewController.h"
#include "model/Period.h"

namespace purso {

// The custom interval: a start and an end day, opened on the stored interval when the stored
// period type is custom. A row's tap asks the delegate for a date; done stores the interval
// (earlier day's start to later day's end) and tells the delegate, and does nothing while a
// date is missing.
class CustomPeriodViewController final : public TableViewController {
public:
    explicit CustomPeriodViewController(std::shared_ptr<const PeriodStringFormatter> periodFormatter);

    CustomPeriodScreen::DataSource* dataSource = nullptr;  // not owned
    CustomPeriodScreen::Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return list().get(); }
    void didSelectRow(IndexPath indexPath) override;

    std::optional<TimeStamp> date(CustomPeriodScreen::Item item) const { return list()->date(item); }
    // The date screen's answer for a row.
    void setDate(CustomPeriodScreen::Item item, TimeStamp date);
    // The done button.
    void done();

protected:
    void viewDidLoad() override;

private:
    const std::shared_ptr<CustomPeriodDataSource>& list() const;

    std::shared_ptr<const PeriodStringFormatter> periodFormatter_;
    mutable std::shared_ptr<CustomPeriodDataSource> list_;
};

}  // namespace purso

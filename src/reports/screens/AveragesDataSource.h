#pragma once

#include <memory>
#include <optional>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "kit/GenericDataSource.h"
#include "reports/AveragesItem.h"

namespace purso {

// The averages in four sections, per day, week, month and year, each with its income, expenses
// and total row. While the averages are absent the rows are blank.
class AveragesDataSource final : public GenericDataSource<AveragesItem> {
public:
    explicit AveragesDataSource(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter);
    AveragesDataSource(const AveragesDataSource&) = delete;
    AveragesDataSource& operator=(const AveragesDataSource&) = delete;

    std::optional<Averages> averages;

    Cell makeCell(const AveragesItem& item) const;

private:
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter_;
};

}  // namespace purso

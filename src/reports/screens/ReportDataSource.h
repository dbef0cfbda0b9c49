#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "kit/GenericDataSource.h"
#include "model/Period.h"
#include "model/PeriodStringFormatter.h"
#include "model/Summary.h"
#include "reports/screens/CategoryPredicateType.h"
#include "reports/screens/ReportType.h"

namespace purso {

// The root screen's rows: the period, the category filter, the summary and the four reports, in
// four untitled sections that never change. The figures are absent until read; a row whose
// figure is absent shows no value.
class ReportDataSource final : public GenericDataSource<ReportItem> {
public:
    ReportDataSource(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                     std::shared_ptr<const PeriodStringFormatter> periodFormatter);
    ReportDataSource(const ReportDataSource&) = delete;
    ReportDataSource& operator=(const ReportDataSource&) = delete;

    std::optional<PeriodType> periodType;
    std::optional<CategoryPredicateType> categories;
    std::optional<Summary> summary;

    Cell makeCell(const ReportItem& item) const;

private:
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter_;
    std::shared_ptr<const PeriodStringFormatter> periodFormatter_;
};

// Whether an amount's text reads as negative: a minus sign (the hyphen-minus or U+2212) before
// its first digit, wherever the locale puts the sign and the currency.
bool amountTextIsNegative(std::string_view text);

}  // namespace purso

#pragma once

#include <memory>

#include "exchange/export/ExportScreen.h"
#include "kit/GenericDataSource.h"
#include "model/Period.h"
#include "model/PeriodStringFormatter.h"
#include "reports/screens/CategoryPredicateType.h"

namespace purso {

// The export screen's rows: what the export covers (the period, the categories) and the two
// actions (export and send, save as), in two untitled sections that never change. A new list
// covers all entries of all categories until the screen gives it the stored choice.
class ExportDataSource final : public GenericDataSource<ExportScreen::Item> {
public:
    explicit ExportDataSource(std::shared_ptr<const PeriodStringFormatter> periodFormatter);
    ExportDataSource(const ExportDataSource&) = delete;
    ExportDataSource& operator=(const ExportDataSource&) = delete;

    PeriodType period = PeriodType::allRecords();
    CategoryPredicateType categories = CategoryPredicateType::all();

    Cell makeCell(ExportScreen::Item item) const;

private:
    std::shared_ptr<const PeriodStringFormatter> periodFormatter_;
};

}  // namespace purso

#pragma once

#include <memory>
#include <vector>

#include "kit/GenericDataSource.h"
#include "model/CheckableItem.h"
#include "model/Period.h"
#include "model/PeriodStringFormatter.h"

namespace purso {

// The period list: one untitled section with all records, every named period in its order, and
// the custom interval last, the stored period type checked. A row names its period type in bold;
// the custom row adds the stored interval on a second line.
class PeriodPredicateDataSource final : public GenericDataSource<CheckableItem<PeriodType>> {
public:
    explicit PeriodPredicateDataSource(std::shared_ptr<const PeriodStringFormatter> periodFormatter);

    // The rows for this stored period type: the custom row carries its interval when it is custom,
    // the interval from 0 to 0 (no second line) otherwise.
    void update(const PeriodType& stored);

    // The period types in list order, the custom one carrying `customInterval`.
    static std::vector<PeriodType> periodTypes(const Interval& customInterval);

private:
    std::shared_ptr<const PeriodStringFormatter> periodFormatter_;
};

}  // namespace purso

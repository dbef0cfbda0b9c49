#pragma once

#include <utility>

#include "model/Day.h"
#include "reports/GenericReportPredicateRecordListInput.h"

namespace purso::DayRecordListScreen {

// The entries of one day of the report by days (identifier and date).
struct Input final : GenericReportPredicateRecordListInput {
    explicit Input(Day day) : day(std::move(day)) {}

    std::vector<std::size_t> filterRecords(RecordRange records) const override;

    Day day;
};

}  // namespace purso::DayRecordListScreen

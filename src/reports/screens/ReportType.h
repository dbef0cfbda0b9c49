#pragma once

#include <cstddef>
#include <functional>

#include "model/Summary.h"

namespace purso {

// The four reports the report tab offers, in the order it lists them.
enum class ReportType { byCategories, pieChart, byPeriods, averages };

// One row of the report tab's root screen.
struct ReportItem {
    enum class Kind { summaryItem, reportType, period, categories };

    Kind kind = Kind::period;
    SummaryItem summary = SummaryItem::income;  // of a summaryItem row
    ReportType type = ReportType::byCategories;  // of a reportType row

    static ReportItem summaryItem(SummaryItem item) { return {Kind::summaryItem, item, ReportType::byCategories}; }
    static ReportItem reportType(ReportType type) { return {Kind::reportType, SummaryItem::income, type}; }
    static ReportItem period() { return {Kind::period, SummaryItem::income, ReportType::byCategories}; }
    static ReportItem categories() { return {Kind::categories, SummaryItem::income, ReportType::byCategories}; }

    friend bool operator==(const ReportItem&, const ReportItem&) = default;
};

}  // namespace purso

template <>
struct std::hash<purso::ReportType> {
    std::size_t operator()(purso::ReportType type) const noexcept {
        return std::hash<int>{}(static_cast<int>(type));
    }
};

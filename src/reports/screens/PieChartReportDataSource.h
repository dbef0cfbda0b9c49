#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "kit/GenericDataSource.h"
#include "reports/PieChartReportItem.h"
#include "reports/SummaryItemTitle.h"

namespace purso {

// A chart's row: its slices in drawing order, each with its colour and its spoken name
// ("Food, 45.0%"). The row itself is not chosen; its slices are tapped.
Cell pieChartCell(const PieChartReportItem& chart);

// A report by categories (T = Category) or subcategories (T = Subcategory) as pie charts: one
// section per non-empty list (income, expenses, total) holding one chart row.
template <class T>
class PieChartReportDataSource final : public GenericDataSource<PieChartReportItem> {
public:
    PieChartReportDataSource() { cellConfigurator = &pieChartCell; }

    // The report shown; absent until computed, and again once its data source has gone.
    std::optional<GenericReportByCategories<T>> report;

    // Keeps the report and rebuilds the charts from it.
    void setReport(GenericReportByCategories<T> newReport) {
        report = std::move(newReport);
        sections.clear();
        for (auto& chart : makePieChartReportItems(*report))
            sections.push_back({summaryItemTitle(chart.summaryItem), {std::move(chart)}});
    }

    // What a tap on the slice `sliceId` of the chart at `indexPath` stands for: the category
    // and the chart's summary line. Nothing for the others slice, an unknown slice or a chart
    // without a report.
    std::optional<std::pair<T, SummaryItem>> resolveTap(IndexPath indexPath, std::string_view sliceId) const {
        const auto chart = item(indexPath);
        if (!chart || !report) return std::nullopt;
        auto category = resolveSliceTap(*report, sliceId);
        if (!category) return std::nullopt;
        return std::pair{std::move(*category), chart->summaryItem};
    }
};

}  // namespace purso

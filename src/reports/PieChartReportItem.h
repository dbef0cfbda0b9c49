#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Palette.h"
#include "model/Summary.h"
#include "reports/ExactSum.h"
#include "reports/GenericReportByCategories.h"

namespace purso {

// The identifier of the merged slice of the shares that get no slice of their own.
inline constexpr std::string_view kOthersCategoryID = "othersCategoryID";

// One pie chart of a report: the slices of one of its lists, in drawing order.
struct PieChartReportItem {
    struct Item {
        std::string name;     // the category's name, or "ReportFlow"/"others"
        double fraction = 0;  // the slice's value
        bool isIncome = false;
        std::string id;  // the category identifier's text, or kOthersCategoryID

        friend bool operator==(const Item&, const Item&) = default;
    };

    SummaryItem summaryItem = SummaryItem::income;
    std::vector<Item> categories;

    friend bool operator==(const PieChartReportItem&, const PieChartReportItem&) = default;
};

// "ReportFlow"/"others".
std::string othersSliceName();

// A slice for each of the first `maxCount` shares, then, when more remain and their fractions
// add up to more than 0, one others slice holding that sum.
template <class T>
std::vector<PieChartReportItem::Item> makeSliceItems(const std::vector<ReportCategoryShare<T>>& shares,
                                                     bool isIncome, int maxCount) {
    const std::size_t shown = std::min(shares.size(), static_cast<std::size_t>(std::max(maxCount, 0)));
    std::vector<PieChartReportItem::Item> items;
    items.reserve(shown + 1);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& share = shares[i];
        items.push_back(
            {share.category.data.name, share.share.fraction, isIncome, share.category.id.rawValue()});
    }
    if (shares.size() > shown) {
        double rest = 0;
        for (std::size_t i = shown; i < shares.size(); ++i) rest += shares[i].share.fraction;
        if (rest > 0) items.push_back({othersSliceName(), rest, isIncome, std::string(kOthersCategoryID)});
    }
    return items;
}

// The net total chart: every total's part of the sum of all magnitudes, up to three income-side
// slices (largest first) and their others slice, then up to three expense-side slices (most
// negative first) and theirs. Zero totals get no slice.
template <class T>
std::vector<PieChartReportItem::Item> makeTotalSliceItems(const std::vector<ReportCategoryShare<T>>& total) {
    ExactSum magnitudes;
    for (const auto& share : total) magnitudes.add(std::fabs(share.share.value));
    const double sum = magnitudes.value();

    std::vector<ReportCategoryShare<T>> positives;
    std::vector<ReportCategoryShare<T>> negatives;
    for (const auto& share : total) {
        const double value = share.share.value;
        if (value == 0) continue;  // also keeps the division below away from a zero sum
        ReportCategoryShare<T> rescaled{share.category, {value, std::fabs(value) / sum}};
        (value > 0 ? positives : negatives).push_back(std::move(rescaled));
    }
    std::reverse(negatives.begin(), negatives.end());

    std::vector<PieChartReportItem::Item> items = makeSliceItems(positives, true, 3);
    std::vector<PieChartReportItem::Item> expenseSide = makeSliceItems(negatives, false, 3);
    items.insert(items.end(), std::make_move_iterator(expenseSide.begin()),
                 std::make_move_iterator(expenseSide.end()));
    return items;
}

// One chart per non-empty list, in the order income, expenses, total.
template <class T>
std::vector<PieChartReportItem> makePieChartReportItems(const GenericReportByCategories<T>& report) {
    std::vector<PieChartReportItem> charts;
    if (!report.income.empty())
        charts.push_back({SummaryItem::income, makeSliceItems(report.income, true, 5)});
    if (!report.expenses.empty()) {
        charts.push_back({SummaryItem::expenses, makeSliceItems(report.expenses, false, 5)});
    }
    if (!report.total.empty()) charts.push_back({SummaryItem::total, makeTotalSliceItems(report.total)});
    return charts;
}

// The colour of slice `index` of `count`: green shades for income, red for expenses, lightest
// first in the light appearance and darkest first in the dark one. The legend uses it too.
DynamicColor sliceColor(bool isIncome, int index, int count);

// The category a tapped slice stands for: looked up by identifier text in the income list, then
// in the expenses list. Nothing for the others slice or an unknown identifier. The caller pairs
// it with the tapped chart's summary line.
template <class T>
std::optional<T> resolveSliceTap(const GenericReportByCategories<T>& report, std::string_view id) {
    if (id == kOthersCategoryID) return std::nullopt;
    for (const auto* list : {&report.income, &report.expenses}) {
        for (const auto& share : *list) {
            if (share.category.id.rawValue() == id) return share.category;
        }
    }
    return std::nullopt;
}

}  // namespace purso

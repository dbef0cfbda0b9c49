#include "reports/screens/PieChartReportDataSource.h"

#include "reports/ReportByCategoriesItem.h"

namespace purso {

Cell pieChartCell(const PieChartReportItem& chart) {
    Cell cell;
    cell.selectable = false;
    const int count = static_cast<int>(chart.categories.size());
    cell.slices.reserve(chart.categories.size());
    for (int i = 0; i < count; ++i) {
        const auto& slice = chart.categories[static_cast<std::size_t>(i)];
        cell.slices.push_back({slice.name, slice.fraction, sliceColor(slice.isIncome, i, count), slice.id,
                               slice.name + ", " + percentageText(slice.fraction) + "%"});
    }
    return cell;
}

}  // namespace purso

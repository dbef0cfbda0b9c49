#pragma once

#include <memory>
#include <optional>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "kit/GenericDataSource.h"
#include "reports/ReportByCategoriesItem.h"
#include "reports/SummaryItemTitle.h"

namespace purso {

// A report by categories (T = Category) or subcategories (T = Subcategory) as a table: one
// section per non-empty list (income, expenses, total), a row per share with its label
// ("Food - 45.0%"), its amount and its bar. A row's texts are made only when it is shown.
template <class T>
class ReportByCategoriesDataSource final : public GenericDataSource<ReportByCategoriesItem<T>> {
public:
    explicit ReportByCategoriesDataSource(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter)
        : amountFormatter_(std::move(amountFormatter)) {
        this->cellConfigurator = [this](const ReportByCategoriesItem<T>& item) { return makeCell(item); };
    }
    ReportByCategoriesDataSource(const ReportByCategoriesDataSource&) = delete;
    ReportByCategoriesDataSource& operator=(const ReportByCategoriesDataSource&) = delete;

    // The report shown; absent until computed, and again once its data source has gone.
    std::optional<GenericReportByCategories<T>> report;

    // Keeps the report and rebuilds the sections from it.
    void setReport(GenericReportByCategories<T> newReport) {
        report = std::move(newReport);
        this->sections.clear();
        for (auto& section : makeReportByCategoriesSections(*report))
            this->sections.push_back({summaryItemTitle(section.summaryItem), std::move(section.items)});
    }

    Cell makeCell(const ReportByCategoriesItem<T>& item) const {
        const ReportByCategoriesRow row = reportByCategoriesRow(item);
        Cell cell;
        cell.title = row.label;
        cell.valueText = amountFormatter_->amountText(item.value);
        cell.valueColor = row.amountColor;
        cell.bars = {CellBar{row.barFraction, row.barColor, 0}};
        return cell;
    }

private:
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter_;
};

}  // namespace purso

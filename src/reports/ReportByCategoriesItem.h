#pragma once

#include <string>
#include <vector>

#include "model/Palette.h"
#include "model/Summary.h"
#include "reports/GenericReportByCategories.h"

namespace purso {

// One row of a report by categories or subcategories: a share and the list it comes from.
template <class T>
struct ReportByCategoriesItem {
    SummaryItem summaryItem = SummaryItem::income;
    T category;
    double value = 0;
    double fraction = 0;

    friend bool operator==(const ReportByCategoriesItem&, const ReportByCategoriesItem&) = default;
};

// The rows of one non-empty list of the report.
template <class T>
struct ReportByCategoriesSection {
    SummaryItem summaryItem = SummaryItem::income;
    std::vector<ReportByCategoriesItem<T>> items;

    friend bool operator==(const ReportByCategoriesSection&, const ReportByCategoriesSection&) = default;
};

// What a row shows besides the amount's text.
struct ReportByCategoriesRow {
    std::string label;  // "Food - 45.0%"
    DynamicColor amountColor;
    double barFraction = 0;  // of the bar's track
    DynamicColor barColor;
};

// One section per non-empty list, in the order income, expenses, total; rows in list order.
template <class T>
std::vector<ReportByCategoriesSection<T>> makeReportByCategoriesSections(
    const GenericReportByCategories<T>& report) {
    std::vector<ReportByCategoriesSection<T>> sections;
    const auto add = [&](SummaryItem item, const auto& shares) {
        if (shares.empty()) return;
        ReportByCategoriesSection<T> section{item, {}};
        section.items.reserve(shares.size());
        for (const auto& share : shares) {
            section.items.push_back({item, share.category, share.share.value, share.share.fraction});
        }
        sections.push_back(std::move(section));
    };
    add(SummaryItem::income, report.income);
    add(SummaryItem::expenses, report.expenses);
    add(SummaryItem::total, report.total);
    return sections;
}

// A fraction as a percentage with one fraction digit, in the shortest form that reads back as
// the same number and always with a fraction part: 0.45 gives "45.0", 0.12345 gives "12.3".
std::string percentageText(double fraction);

ReportByCategoriesRow reportByCategoriesRow(const std::string& name, double value, double fraction);

template <class T>
ReportByCategoriesRow reportByCategoriesRow(const ReportByCategoriesItem<T>& item) {
    return reportByCategoriesRow(item.category.data.name, item.value, item.fraction);
}

}  // namespace purso

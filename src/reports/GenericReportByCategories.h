#pragma once

#include <vector>

#include "model/Category.h"

namespace purso {

// An amount of a report list and its part of the list's whole, from 0 to 1.
struct ReportShare {
    double value = 0;  // positive for income, negative for expenses, either sign for totals
    double fraction = 0;

    friend bool operator==(const ReportShare&, const ReportShare&) = default;
};

template <class T>
struct ReportCategoryShare {
    T category;
    ReportShare share;

    friend bool operator==(const ReportCategoryShare&, const ReportCategoryShare&) = default;
};

// The shares of a report's income, expenses and net total by category (T = Category) or by
// subcategory (T = Subcategory).
template <class T>
struct GenericReportByCategories {
    using Share = purso::ReportShare;
    using CategoryShare = purso::ReportCategoryShare<T>;

    std::vector<CategoryShare> income;    // largest first
    std::vector<CategoryShare> expenses;  // largest magnitude first
    std::vector<CategoryShare> total;     // highest first; empty unless there is income and expense

    friend bool operator==(const GenericReportByCategories&, const GenericReportByCategories&) = default;
};

}  // namespace purso

#pragma once

namespace purso {

struct Summary {
    double income = 0;
    double expenses = 0;
    double total = 0;
    friend bool operator==(const Summary&, const Summary&) = default;
};

// Which line of a summary a report list or chart shows.
enum class SummaryItem { income, expenses, total };

// The figure of one line of a summary.
constexpr double summaryValue(const Summary& summary, SummaryItem item) {
    switch (item) {
        case SummaryItem::income: return summary.income;
        case SummaryItem::expenses: return summary.expenses;
        case SummaryItem::total: return summary.total;
    }
    return 0;
}

}  // namespace purso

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

}  // namespace purso

#pragma once

#include "model/Summary.h"
#include "reports/ExactSum.h"

namespace purso {

// Income and expenses of a list of entries: an amount greater than 0 is income, every other
// amount (0 included) is an expense, so a zero amount changes nothing.
class SummaryAccumulator {
public:
    void add(double amount) {
        if (amount > 0) {
            income_.add(amount);
        } else {
            expenses_.add(amount);
        }
    }

    void add(const SummaryAccumulator& other) {
        income_.add(other.income_);
        expenses_.add(other.expenses_);
    }

    double income() const { return income_.value(); }
    double expenses() const { return expenses_.value(); }

    // Income plus expenses, summed in cents rather than from the two rounded doubles.
    double total() const {
        ExactSum total = income_;
        total.add(expenses_);
        return total.value();
    }

    Summary summary() const { return {income(), expenses(), total()}; }

private:
    ExactSum income_;
    ExactSum expenses_;
};

}  // namespace purso

#pragma once

#include <concepts>
#include <string>

#include "kit/Cell.h"
#include "model/Day.h"
#include "model/PeriodStringFormatter.h"

namespace purso {

// The buckets the journal lists: months on the journal screen, days on a month screen.
template <class P>
concept JournalPeriod = std::same_as<P, Month> || std::same_as<P, Day>;

// One row of a period list.
struct JournalPeriodCellViewModel {
    std::string period;       // "May 2025", "Monday, 5 May 2025"
    std::string recordCount;  // "3 entries"

    static JournalPeriodCellViewModel make(const Month& month, const PeriodStringFormatter& formatter);
    static JournalPeriodCellViewModel make(const Day& day, const PeriodStringFormatter& formatter);

    // Two lines with a disclosure indicator: the period bold, the count small and grey.
    Cell cell() const;

    friend bool operator==(const JournalPeriodCellViewModel&, const JournalPeriodCellViewModel&) = default;
};

}  // namespace purso

#pragma once

#include "model/Summary.h"

namespace purso {

// Income, expenses and total per calendar day of a report. The weekly, monthly and yearly
// averages are the daily ones times these factors, applied when shown.
struct Averages {
    Summary daily;
    int daysInWeek = 7;
    int daysInMonth = 30;
    int daysInYear = 365;

    friend bool operator==(const Averages&, const Averages&) = default;
};

}  // namespace purso

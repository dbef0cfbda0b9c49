#pragma once

#include "model/Palette.h"
#include "model/Summary.h"
#include "reports/Averages.h"

namespace purso {

// One row of the averages screen: a span (day, week, month, year) and a line of the summary.
struct AveragesItem {
    enum class Kind { daily, weekly, monthly, annually };

    Kind kind = Kind::daily;
    SummaryItem summaryItem = SummaryItem::income;

    static AveragesItem daily(SummaryItem s) { return {Kind::daily, s}; }
    static AveragesItem weekly(SummaryItem s) { return {Kind::weekly, s}; }
    static AveragesItem monthly(SummaryItem s) { return {Kind::monthly, s}; }
    static AveragesItem annually(SummaryItem s) { return {Kind::annually, s}; }

    friend bool operator==(const AveragesItem&, const AveragesItem&) = default;
};

// The amount the row shows: the daily figure times the days of its span.
double averagesItemValue(const Averages& averages, AveragesItem item);

// Income rows green, expenses rows red, total rows green only when the shown value is positive.
DynamicColor averagesItemColor(const Averages& averages, AveragesItem item);

}  // namespace purso

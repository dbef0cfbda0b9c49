#include "reports/AveragesItem.h"

namespace purso {

namespace {

int daysOf(const Averages& averages, AveragesItem::Kind kind) {
    switch (kind) {
        case AveragesItem::Kind::daily: return 1;
        case AveragesItem::Kind::weekly: return averages.daysInWeek;
        case AveragesItem::Kind::monthly: return averages.daysInMonth;
        case AveragesItem::Kind::annually: return averages.daysInYear;
    }
    return 1;
}

}  // namespace

double averagesItemValue(const Averages& averages, AveragesItem item) {
    return summaryValue(averages.daily, item.summaryItem) * daysOf(averages, item.kind);
}

DynamicColor averagesItemColor(const Averages& averages, AveragesItem item) {
    switch (item.summaryItem) {
        case SummaryItem::income: return palette::amountGreen;
        case SummaryItem::expenses: return palette::amountRed;
        case SummaryItem::total:
            return averagesItemValue(averages, item) > 0 ? palette::amountGreen : palette::amountRed;
    }
    return palette::amountRed;
}

}  // namespace purso

#include "reports/screens/AveragesDataSource.h"

#include "text/LocalizedText.h"

namespace purso {

namespace {

AveragesDataSource::Section section(const char* titleKey, AveragesItem (*make)(SummaryItem)) {
    return {localizedText("ReportFlow", titleKey),
            {make(SummaryItem::income), make(SummaryItem::expenses), make(SummaryItem::total)}};
}

const char* rowTitleKey(SummaryItem item) {
    switch (item) {
        case SummaryItem::income: return "averageIncome";
        case SummaryItem::expenses: return "averageExpense";
        case SummaryItem::total: return "averageTotal";
    }
    return "";
}

}  // namespace

AveragesDataSource::AveragesDataSource(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter)
    : amountFormatter_(std::move(amountFormatter)) {
    sections = {section("daily", &AveragesItem::daily), section("weekly", &AveragesItem::weekly),
                section("monthly", &AveragesItem::monthly), section("annual", &AveragesItem::annually)};
    cellConfigurator = [this](const AveragesItem& item) { return makeCell(item); };
}

Cell AveragesDataSource::makeCell(const AveragesItem& item) const {
    Cell cell;
    cell.selectable = false;
    if (!averages) return cell;
    cell.title = localizedText("ReportFlow", rowTitleKey(item.summaryItem));
    cell.titleFont.bold = item.summaryItem == SummaryItem::total;
    cell.valueFont.bold = cell.titleFont.bold;
    cell.valueText = amountFormatter_->amountText(averagesItemValue(*averages, item));
    cell.valueColor = averagesItemColor(*averages, item);
    return cell;
}

}  // namespace purso

#include "reports/screens/ReportDataSource.h"

#include <unicode/locid.h>

#include "reports/SummaryItemTitle.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {

std::string reportTypeTitle(ReportType type) {
    switch (type) {
        case ReportType::byCategories: return localizedText("ReportFlow", "byCategories");
        case ReportType::pieChart: return localizedText("ReportFlow", "pieChart");
        case ReportType::byPeriods: return localizedText("ReportFlow", "byPeriods");
        case ReportType::averages: return localizedText("ReportFlow", "averages");
    }
    return {};
}

}  // namespace

bool amountTextIsNegative(std::string_view text) {
    constexpr std::string_view minusSign = "\xE2\x88\x92";  // U+2212
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') return false;
        if (c == '-' || text.substr(i, minusSign.size()) == minusSign) return true;
    }
    return false;
}

ReportDataSource::ReportDataSource(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                                   std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : amountFormatter_(std::move(amountFormatter)), periodFormatter_(std::move(periodFormatter)) {
    sections = {
        {std::nullopt, {ReportItem::period()}},
        {std::nullopt, {ReportItem::categories()}},
        {std::nullopt,
         {ReportItem::summaryItem(SummaryItem::income), ReportItem::summaryItem(SummaryItem::expenses),
          ReportItem::summaryItem(SummaryItem::total)}},
        {std::nullopt,
         {ReportItem::reportType(ReportType::byCategories), ReportItem::reportType(ReportType::pieChart),
          ReportItem::reportType(ReportType::byPeriods), ReportItem::reportType(ReportType::averages)}},
    };
    cellConfigurator = [this](const ReportItem& item) { return makeCell(item); };
}

Cell ReportDataSource::makeCell(const ReportItem& item) const {
    Cell cell;
    switch (item.kind) {
        case ReportItem::Kind::period:
            cell.title = localizedText("ReportFlow", "period");
            if (periodType) {
                const Interval* interval = periodType->asCustom();
                cell.valueText = interval ? periodFormatter_->intervalText(interval->start, interval->end,
                                                                           icu::Locale::getDefault())
                                          : periodFormatter_->periodTypeName(*periodType);
            }
            cell.valueColor = palette::systemBlue;
            break;
        case ReportItem::Kind::categories:
            cell.title = localizedText("ReportFlow", "categories");
            if (categories) cell.valueText = categoryPredicateText(*categories);
            cell.valueColor = palette::systemBlue;
            break;
        case ReportItem::Kind::summaryItem:
            cell.title = summaryItemTitle(item.summary);
            if (summary) cell.valueText = amountFormatter_->amountText(summaryValue(*summary, item.summary));
            switch (item.summary) {
                case SummaryItem::income: cell.valueColor = palette::amountGreen; break;
                case SummaryItem::expenses: cell.valueColor = palette::amountRed; break;
                case SummaryItem::total:
                    cell.valueFont.bold = true;
                    // The colour follows what the row reads, not the number behind it.
                    cell.valueColor = cell.valueText && amountTextIsNegative(*cell.valueText) ? palette::amountRed
                                                                                              : palette::amountGreen;
                    break;
            }
            break;
        case ReportItem::Kind::reportType:
            cell.title = reportTypeTitle(item.type);
            cell.accessory = CellAccessory::disclosureIndicator;
            break;
    }
    return cell;
}

}  // namespace purso

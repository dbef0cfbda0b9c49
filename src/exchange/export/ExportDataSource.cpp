#include "exchange/export/ExportDataSource.h"

#include <unicode/locid.h>

#include "text/LocalizedText.h"

namespace purso {

ExportDataSource::ExportDataSource(std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : periodFormatter_(std::move(periodFormatter)) {
    using Item = ExportScreen::Item;
    sections = {
        {std::nullopt, {Item::period, Item::categories}},
        {std::nullopt, {Item::export_, Item::saveAs}},
    };
    cellConfigurator = [this](ExportScreen::Item item) { return makeCell(item); };
}

Cell ExportDataSource::makeCell(ExportScreen::Item item) const {
    Cell cell;
    switch (item) {
        case ExportScreen::Item::period: {
            cell.title = localizedText("Export", "period");
            const Interval* interval = period.asCustom();
            cell.valueText = interval ? periodFormatter_->intervalText(interval->start, interval->end,
                                                                       icu::Locale::getDefault())
                                      : periodFormatter_->periodTypeName(period);
            cell.valueColor = palette::systemBlue;
            break;
        }
        case ExportScreen::Item::categories:
            cell.title = localizedText("Export", "categories");
            cell.valueText = categoryPredicateText(categories);
            cell.valueColor = palette::systemBlue;
            break;
        case ExportScreen::Item::export_:
            cell.title = localizedText("Export", "export");
            cell.titleColor = palette::systemBlue;
            cell.actionTitle = cell.title;
            break;
        case ExportScreen::Item::saveAs:
            cell.title = localizedText("Export", "saveAs");
            cell.titleColor = palette::systemBlue;
            cell.actionTitle = cell.title;
            break;
    }
    return cell;
}

}  // namespace purso

#pragma once

#include <memory>
#include <optional>
#include <string>

#include <unicode/locid.h>

#include "entry/ActualFormatAmountStringFormatter.h"
#include "kit/GenericDataSource.h"
#include "model/PeriodStringFormatter.h"
#include "reports/ReportByPeriodsItem.h"

namespace purso {

// A section's title: a month as "March 2024", a day in the short form used inside one month.
inline std::string reportPeriodText(const Month& month, const PeriodStringFormatter& formatter) {
    return formatter.monthText(month.data.year, month.data.month, icu::Locale::getDefault());
}

inline std::string reportPeriodText(const Day& day, const PeriodStringFormatter& formatter) {
    return formatter.dayText(day.data.year, day.data.month, day.data.day, DayStringFormat::short_,
                             icu::Locale::getDefault());
}

// The bar track takes this part of a report row's width; the amounts stand beside it.
inline constexpr double kReportByPeriodsBarTrack = 0.65;
inline constexpr double kReportByPeriodsRowHeight = 50;

// A report by months (P = Month) or days (P = Day) as a table: one section per period, newest
// first, titled with the period's text, holding one row with its amounts and bars. A row's texts
// and its section's title are made only when they are shown.
//
// A row reads top to bottom: the income (green) as its title, the expenses (red) under it, and
// the net total at the trailing edge, green when income's bar is the longer and red otherwise.
// A period with only income or only expenses has that one amount as its title.
template <class P>
class ReportByPeriodsDataSource final : public GenericDataSource<ReportByPeriodsItem<P>> {
public:
    ReportByPeriodsDataSource(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                              std::shared_ptr<const PeriodStringFormatter> periodStringFormatter)
        : periodStringFormatter(std::move(periodStringFormatter)), amountFormatter_(std::move(amountFormatter)) {
        this->cellConfigurator = [this](const ReportByPeriodsItem<P>& item) { return makeCell(item); };
    }
    ReportByPeriodsDataSource(const ReportByPeriodsDataSource&) = delete;
    ReportByPeriodsDataSource& operator=(const ReportByPeriodsDataSource&) = delete;

    // The report shown; absent until computed, and again once its data source has gone.
    std::optional<GenericReportByPeriods<P>> report;
    const std::shared_ptr<const PeriodStringFormatter> periodStringFormatter;

    // Keeps the report and rebuilds the sections from it.
    void setReport(GenericReportByPeriods<P> newReport) {
        report = std::move(newReport);
        this->sections.clear();
        this->sections.reserve(report->periods.size());
        for (auto& item : makeReportByPeriodsItems(*report)) this->sections.push_back({std::nullopt, {std::move(item)}});
    }

    std::optional<std::string> titleForHeader(int section) const override {
        const auto item = this->item({section, 0});
        if (!item) return std::nullopt;
        return reportPeriodText(item->period, *periodStringFormatter);
    }

    Cell makeCell(const ReportByPeriodsItem<P>& item) const {
        const ReportByPeriodsRow row = reportByPeriodsRow(item.total);
        Cell cell;
        cell.titleFont = {15, false};
        cell.subtitleFont = {15, false};
        const auto& amounts = row.amounts;
        if (!amounts.empty()) {
            cell.title = amountFormatter_->amountText(amounts[0].value);
            cell.titleColor = amounts[0].color;
        }
        if (amounts.size() > 1) {
            cell.subtitle = amountFormatter_->amountText(amounts[1].value);
            cell.subtitleColor = amounts[1].color;
        }
        if (amounts.size() > 2) {
            cell.valueText = amountFormatter_->amountText(amounts[2].value);
            cell.valueColor = amounts[2].color;
        }
        cell.bars.reserve(row.bars.size());
        for (const auto& bar : row.bars) cell.bars.push_back({bar.length, bar.color, bar.start});
        cell.barTrack = kReportByPeriodsBarTrack;
        cell.height = kReportByPeriodsRowHeight;
        // The row shows only figures; its period is the section's title above it.
        std::string spoken = reportPeriodText(item.period, *periodStringFormatter);
        for (const auto* text : {&cell.title, cell.subtitle ? &*cell.subtitle : nullptr, cell.valueText ? &*cell.valueText : nullptr})
            if (text && !text->empty()) spoken += ", " + *text;
        cell.accessibleName = std::move(spoken);
        return cell;
    }

private:
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter_;
};

}  // namespace purso

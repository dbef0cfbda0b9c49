/*
 * Builds the rows of the period list and decides how each one is drawn. update turns the stored
 * period type into a fresh set of rows by way of periodTypes, and the configurator set in the
 * constructor draws a row from the row and the formatter alone. An interval from 0 to 0 marks a
 * custom row with nothing stored, which is then drawn without a second line.
 */
#include "common/filters/PeriodPredicateDataSource.h"

#include <unicode/locid.h>

namespace purso {

namespace {

// The custom row of a list whose stored period type is not custom.
constexpr Interval kNoInterval{0, 0};

}  // namespace

PeriodPredicateDataSource::PeriodPredicateDataSource(
    std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : periodFormatter_(std::move(periodFormatter)) {
    sections = {{std::nullopt, {}}};
    cellConfigurator = [formatter = periodFormatter_](const CheckableItem<PeriodType>& row) {
        Cell cell;
        cell.title = formatter->periodTypeName(row.item);
        cell.titleFont = Font{17, true};
        if (const auto* interval = row.item.asCustom(); interval && *interval != kNoInterval)
            cell.subtitle =
                formatter->intervalText(interval->start, interval->end, icu::Locale::getDefault());
        cell.accessory = row.checked ? CellAccessory::checkmark : CellAccessory::none;
        cell.checkable = true;
        return cell;
    };
}

std::vector<PeriodType> PeriodPredicateDataSource::periodTypes(const Interval& customInterval) {
    std::vector<PeriodType> types{PeriodType::allRecords()};
    for (const Period period : kAllPeriods) types.push_back(PeriodType::period(period));
    types.push_back(PeriodType::custom(customInterval));
    return types;
}

void PeriodPredicateDataSource::update(const PeriodType& stored) {
    const auto* storedInterval = stored.asCustom();
    std::vector<CheckableItem<PeriodType>> rows;
    // Giving the custom row the stored interval lets it match a stored custom type by plain
    // comparison.
    for (auto& type : periodTypes(storedInterval ? *storedInterval : kNoInterval)) {
        // Compared first, because the next line moves type away.
        const bool checked = type == stored;
        rows.push_back({std::move(type), checked});
    }
    sections = {{std::nullopt, std::move(rows)}};
}

}  // namespace purso

#include "common/filters/CustomPeriodDataSource.h"

#include <algorithm>

#include <unicode/locid.h>

#include "model/DateFunctions.h"
#include "text/LocalizedText.h"

namespace purso {

using Item = CustomPeriodScreen::Item;

CustomPeriodDataSource::CustomPeriodDataSource(std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : periodFormatter_(std::move(periodFormatter)) {
    sections = {{localizedText("Periods", "customPeriodStart"), {Item::start}},
                {localizedText("Periods", "customPeriodEnd"), {Item::end}}};
    // The list outlives no screen that holds it, and is never copied.
    // The row shows only its day; a screen reader hears which date it is, or that it is not set.
    cellConfigurator = [this](const Item& item) {
        Cell cell;
        const std::string field = localizedText("Periods", item == Item::start ? "customPeriodStart" : "customPeriodEnd");
        if (const auto day = date(item)) {
            cell.title = periodFormatter_->dayText(*day, DayStringFormat::full, icu::Locale::getDefault());
            cell.accessibleName = field + ", " + cell.title;
        } else {
            cell.accessibleName = localizedFormat("Periods", "dateNotSet", {field});
        }
        return cell;
    };
}

std::optional<TimeStamp> CustomPeriodDataSource::date(Item item) const {
    return item == Item::start ? start : end;
}

void CustomPeriodDataSource::setDate(Item item, std::optional<TimeStamp> date) {
    (item == Item::start ? start : end) = date;
}

std::optional<Interval> CustomPeriodDataSource::interval() const {
    if (!start || !end) return std::nullopt;
    return Interval{startOfDay(std::min(*start, *end)), endOfDay(std::max(*start, *end))};
}

}  // namespace purso

/*
 * Edits a start and an end day in a list of rows and stores them as one custom interval. Loading
 * fills the rows from the stored period type, a tap asks the delegate for a date, and the answer
 * comes back through setDate. Until done runs, picked dates live only in the row list, so leaving
 * the screen earlier stores nothing.
 */
#include "common/filters/CustomPeriodViewController.h"

#include "text/LocalizedText.h"

namespace purso {

CustomPeriodViewController::CustomPeriodViewController(
    std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : periodFormatter_(std::move(periodFormatter)) {
    setTitle(localizedText("Periods", "custom"));
    setPrefersLargeTitle(false);
    setRightBarButtonItem(BarButtonItem{BarButtonItem::SystemItem::done, {}, [this] { done(); }});
}

const std::shared_ptr<CustomPeriodDataSource>& CustomPeriodViewController::list() const {
    if (!list_) list_ = std::make_shared<CustomPeriodDataSource>(periodFormatter_);
    return list_;
}

void CustomPeriodViewController::viewDidLoad() {
    const auto stored = dataSource ? dataSource->storedPeriodType() : PeriodType::allRecords();
    // Any other stored type leaves both dates as they are, which on a fresh list means absent.
    if (const auto* interval = stored.asCustom()) {
        list()->start = interval->start;
        list()->end = interval->end;
    }
    notify(ScreenChange::Kind::reloadData);
}

void CustomPeriodViewController::didSelectRow(IndexPath indexPath) {
    const auto item = list()->item(indexPath);
    if (!item || !delegate) return;
    auto keepAlive = shared_from_this();
    delegate->showDatePicker(*item, list()->date(*item));
}

void CustomPeriodViewController::setDate(CustomPeriodScreen::Item item, TimeStamp date) {
    list()->setDate(item, date);
    notify(ScreenChange::Kind::reloadData);
}

void CustomPeriodViewController::done() {
    const auto interval = list()->interval();
    if (!interval || !dataSource) return;
    auto keepAlive = shared_from_this();
    // Stored before the delegate hears of it, as didChooseCustomPeriod promises an interval that
    // is already stored.
    dataSource->storePeriodType(PeriodType::custom(*interval));
    if (delegate) delegate->didChooseCustomPeriod(*interval);
}

}  // namespace purso

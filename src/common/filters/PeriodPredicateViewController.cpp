/*
 * Shows the periods to choose from and passes taps on to the delegate. The rows are rebuilt from
 * the data source on each appearance and after each store, so the checkmark follows what is
 * stored, not what was tapped.
 */
#include "common/filters/PeriodPredicateViewController.h"

#include "kit/StackDeparture.h"
#include "platform/MainQueue.h"
#include "text/LocalizedText.h"

namespace purso {

PeriodPredicateViewController::PeriodPredicateViewController(
    std::shared_ptr<const PeriodStringFormatter> periodFormatter, std::shared_ptr<MainQueue> mainQueue)
    : periodFormatter_(std::move(periodFormatter)), mainQueue_(std::move(mainQueue)) {
    setTitle(localizedText("Periods", "periodTitle"));
    setPrefersLargeTitle(false);
    setHidesBottomBarWhenPushed(true);
}

const std::shared_ptr<PeriodPredicateDataSource>& PeriodPredicateViewController::list() const {
    if (!list_) list_ = std::make_shared<PeriodPredicateDataSource>(periodFormatter_);
    return list_;
}

void PeriodPredicateViewController::reloadData() {
    list()->update(dataSource ? dataSource->storedPeriodType() : PeriodType::allRecords());
    notify(ScreenChange::Kind::reloadData);
}

void PeriodPredicateViewController::viewWillAppear(bool) {
    reloadData();
}

void PeriodPredicateViewController::didSelectRow(IndexPath indexPath) {
    const auto row = list()->item(indexPath);
    if (!row || !dataSource || !delegate) return;
    auto keepAlive = shared_from_this();
    // Leaves before anything is stored: the interval is still to be picked, and this row may carry
    // only the 0 to 0 placeholder.
    if (row->item.asCustom()) return delegate->didSelectCustomPeriod();
    dataSource->storePeriodType(row->item);
    reloadData();
    delegate->didSelectPeriodType(row->item);
}

void PeriodPredicateViewController::viewDidDisappear(bool) {
    if (!mainQueue_) return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Disappearing is not yet leaving, as the custom interval screen also covers the list when
    // pushed.
    checkStackDeparture(*this, *mainQueue_, [this, weak] {
        // weak is tested before delegate is read, because the captured this may no longer exist
        // when the callback runs.
        if (weak.expired() || !delegate) return;
        delegate->periodListDidLeave();
    });
}

}  // namespace purso

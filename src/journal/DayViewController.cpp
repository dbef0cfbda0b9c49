/*
 * Lists one day's entries and passes taps and deletions on. Each appearance reads the day again
 * through dataSource and replaces the list's records. The list is created on first use and calls
 * back into the screen for two things: to delete a record through actionDelegate, and to announce
 * its changes.
 */
#include "journal/DayViewController.h"

#include <unicode/locid.h>

namespace purso {

DayViewController::DayViewController(Day input, std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                                     std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : input(std::move(input)), amountFormatter_(std::move(amountFormatter)), periodFormatter_(std::move(periodFormatter)) {
    // The parameter of the same name has been moved from, so the field is read through this.
    const auto& day = this->input.data;
    setTitle(periodFormatter_->dayText(day.year, day.month, day.day, DayStringFormat::full, icu::Locale::getDefault()));
}

RecordListDataSource& DayViewController::recordList() {
    // Not built in the constructor, because weak_from_this gives an empty pointer until a
    // shared_ptr owns the screen, and both handlers would then do nothing.
    if (!recordList_) {
        recordList_ = std::make_shared<RecordListDataSource>(amountFormatter_, periodFormatter_, DayStringFormat::full, false);
        std::weak_ptr<ViewController> weak = weak_from_this();
        recordList_->deleteAction = [this, weak](const Record& record, auto completion) {
            // A covered list deletes nothing: the store may be in another change (an import).
            if (weak.expired() || !actionDelegate || isCoveredByPresentation())
                return completion(std::unexpected(StorageError::gettingObjectByIdFailed));
            completion(actionDelegate->deleteRecord(record.id));
        };
        recordList_->changeHandler = [this, weak](const ScreenChange& change) {
            if (!weak.expired()) notify(change);
        };
    }
    return *recordList_;
}

void DayViewController::viewWillAppear(bool /*animated*/) { reloadData(); }

void DayViewController::reloadData() {
    // Without a data source the result is an empty list; a failed read also empties the rows, so
    // entries of an earlier read do not linger.
    auto records = dataSource ? dataSource->dayRecords(input.id) : StorageResult<std::vector<Record>>{};
    recordList().setRecords(records ? std::move(*records) : std::vector<Record>{});
    notify(ScreenChange::Kind::reloadData);
}

void DayViewController::didSelectRow(IndexPath indexPath) {
    auto record = recordList().record(indexPath);
    if (!record || !delegate) return;
    auto keepAlive = shared_from_this();
    delegate->didSelectRecord(*record);
}

void DayViewController::commitDelete(IndexPath indexPath) {
    // Ends the swipe's editing state, as no deletion will follow to change the row.
    if (isCoveredByPresentation()) return notify(ScreenChange::Kind::endEditing);
    auto keepAlive = shared_from_this();
    recordList().commitDelete(indexPath);
}

}  // namespace purso

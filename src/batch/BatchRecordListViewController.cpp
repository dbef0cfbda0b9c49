/*
 * Asks the data source the same fixed question whenever the list is about to appear, hands the
 * answer to the row source and passes a tapped record to the delegate.
 */
#include "batch/BatchRecordListViewController.h"

#include "text/LocalizedText.h"

namespace purso {

BatchRecordListViewController::BatchRecordListViewController(BatchFetchPredicate predicate,
                                                             const PresentationServices& services)
    : predicate(std::move(predicate)),
      rows_(std::make_shared<RecordListDataSource>(services.amountFormatter, services.periodFormatter,
                                                   DayStringFormat::full, true)) {
    setTitle(localizedText("OthersFlow", "batchChanges"));
    setPrefersLargeTitle(false);
    setHidesBottomBarWhenPushed(true);
}

void BatchRecordListViewController::viewWillAppear(bool /*animated*/) {
    reloadData();
}

void BatchRecordListViewController::reloadData() {
    if (dataSource) {
        auto records = dataSource->batchRecords(predicate);
        // A failed read shows an empty list; entries from an earlier reload are not kept. Without
        // a data source the rows stay as they were.
        rows_->setRecords(records ? std::move(*records) : std::vector<Record>{});
    }
    notify(ScreenChange::Kind::reloadData);
}

void BatchRecordListViewController::didSelectRow(IndexPath indexPath) {
    const auto record = rows_->record(indexPath);
    if (!record || isCoveredByPresentation()) return;
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    // Opening the entry may release this list, so a reference is held until the delegate call has
    // returned.
    auto keepAlive = shared_from_this();
    if (delegate) delegate->didSelectRecord(*record);
}

}  // namespace purso

#include "app/journal/JournalViewController.h"

#include "model/TextTrimming.h"
#include "kit/alerts/DeleteConfirmation.h"
#include "settings/LocalizedText.h"

namespace purso {

JournalViewController::JournalViewController(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                                             std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : amountFormatter_(std::move(amountFormatter)), periodFormatter_(std::move(periodFormatter)) {
    setTitle(localizedText("JournalFlow", "journalTitle"));
    setPrefersLargeTitle(true);
    setSearchBar(SearchBar{});
}

const TableDataSource* JournalViewController::tableDataSource() const {
    if (state_.isMonths()) return monthList_.get();
    return recordList_.get();
}

JournalPeriodListDataSource<Month>& JournalViewController::monthList() {
    if (!monthList_) {
        monthList_ = std::make_shared<JournalPeriodListDataSource<Month>>(periodFormatter_);
        std::weak_ptr<ViewController> weak = weak_from_this();
        monthList_->deleteConfirmation = [weak](const Month& month, auto completion) {
            if (auto self = weak.lock())
                self->present(makeDeleteConfirmation(DeleteConfirmationSubject::thisMonth, month.recordCount,
                                                     std::move(completion)),
                              true);
        };
        monthList_->deleteAction = [this, weak](const Month& month, auto completion) {
            // A covered list deletes nothing: the store may be in another change (an import).
            if (weak.expired() || !actionDelegate || isCoveredByPresentation())
                return completion(std::unexpected(StorageError::gettingObjectByIdFailed));
            completion(actionDelegate->deleteMonth(month.id));
        };
        monthList_->changeHandler = [this, weak](const ScreenChange& change) {
            if (!weak.expired() && state_.isMonths()) notify(change);
        };
    }
    return *monthList_;
}

RecordListDataSource& JournalViewController::recordList() {
    if (!recordList_) {
        recordList_ = std::make_shared<RecordListDataSource>(amountFormatter_, periodFormatter_, DayStringFormat::full, true);
        std::weak_ptr<ViewController> weak = weak_from_this();
        recordList_->deleteAction = [this, weak](const Record& record, auto completion) {
            // A covered list deletes nothing: the store may be in another change (an import).
            if (weak.expired() || !actionDelegate || isCoveredByPresentation())
                return completion(std::unexpected(StorageError::gettingObjectByIdFailed));
            completion(actionDelegate->deleteRecord(record.id));
        };
        recordList_->changeHandler = [this, weak](const ScreenChange& change) {
            if (!weak.expired() && !state_.isMonths()) notify(change);
        };
    }
    return *recordList_;
}

void JournalViewController::viewWillAppear(bool /*animated*/) { reloadData(); }

void JournalViewController::reloadData() {
    if (state_.isMonths()) {
        auto months = dataSource ? dataSource->months() : StorageResult<std::vector<Month>>{};
        monthList().setPeriods(months ? std::move(*months) : std::vector<Month>{});
    } else {
        auto records = dataSource ? dataSource->searchRecords(*state_.query) : StorageResult<std::vector<Record>>{};
        recordList().setRecords(records ? std::move(*records) : std::vector<Record>{});
    }
    notify(ScreenChange::Kind::reloadData);
}

void JournalViewController::searchTextDidChange(const std::string& text) {
    if (trimmedWhitespace(text).empty())
        state_ = State{};
    else
        state_ = State{text};
    reloadData();
}

void JournalViewController::didSelectRow(IndexPath indexPath) {
    if (!delegate) return;
    auto keepAlive = shared_from_this();
    if (state_.isMonths()) {
        if (auto month = monthList().item(indexPath)) delegate->didSelectMonth(*month);
    } else if (auto record = recordList().record(indexPath)) {
        delegate->didSelectRecord(*record);
    }
}

void JournalViewController::commitDelete(IndexPath indexPath) {
    if (isCoveredByPresentation()) return notify(ScreenChange::Kind::endEditing);
    auto keepAlive = shared_from_this();
    if (state_.isMonths())
        monthList().commitDelete(indexPath);
    else
        recordList().commitDelete(indexPath);
}

}  // namespace purso

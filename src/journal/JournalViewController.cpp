/*
 * Switches one table between three lists: the months, the entries found and a single no-match
 * line. Appearing, reloading and typing all pass through reloadData, which either reads the months
 * at once or starts a search whose answer may come later. State_ says what is wanted and
 * showsMonths_ what is shown, and the two differ while a first search is pending. Selection,
 * deletion and change reports follow showsMonths_, because row indexes refer to the visible list.
 */
#include "journal/JournalViewController.h"

#include "kit/alerts/DeleteConfirmation.h"
#include "model/Palette.h"
#include "model/TextTrimming.h"
#include "text/LocalizedText.h"

namespace purso {

JournalViewController::JournalViewController(std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter,
                                             std::shared_ptr<const PeriodStringFormatter> periodFormatter)
    : amountFormatter_(std::move(amountFormatter)), periodFormatter_(std::move(periodFormatter)) {
    setTitle(localizedText("JournalFlow", "journalTitle"));
    setPrefersLargeTitle(true);
    setSearchBar(SearchBar{});
    noMatchList_ = std::make_shared<GenericDataSource<std::string>>();
    noMatchList_->cellConfigurator = [](const std::string& query) {
        Cell cell;
        cell.title = localizedFormat("JournalFlow", "noSearchMatches", {query});
        cell.titleColor = palette::secondaryLabel;
        cell.selectable = false;
        return cell;
    };
}

const TableDataSource* JournalViewController::tableDataSource() const {
    // Null until the first load has built the month list.
    if (showsMonths_) return monthList_.get();
    // Also once the last entry found has been deleted: the text still matches nothing.
    if (answerRead_ && recordList_ && recordList_->recordCount() == 0) return noMatchList_.get();
    return recordList_.get();
}

JournalPeriodListDataSource<Month>& JournalViewController::monthList() {
    if (!monthList_) {
        monthList_ = std::make_shared<JournalPeriodListDataSource<Month>>(periodFormatter_);
        // Built on first use and not in the constructor, where weak_from_this() would still be
        // empty and every handler would take the screen for gone.
        std::weak_ptr<ViewController> weak = weak_from_this();
        monthList_->deleteConfirmation = [weak](const Month& month, auto completion) {
            if (auto self = weak.lock())
                self->present(makeDeleteConfirmation(DeleteConfirmationSubject::thisMonth, month.recordCount,
                                                     std::move(completion)),
                              true);
        };
        // A refusal goes back as an error, so the list keeps the row and only closes the swipe.
        monthList_->deleteAction = [this, weak](const Month& month, auto completion) {
            // A covered list deletes nothing: the store may be in another change (an import).
            if (weak.expired() || !actionDelegate || isCoveredByPresentation())
                return completion(std::unexpected(StorageError::gettingObjectByIdFailed));
            completion(actionDelegate->deleteMonth(month.id));
        };
        monthList_->changeHandler = [this, weak](const ScreenChange& change) {
            // Reports only while the months are shown: a deletion finishing after the switch to
            // search results would name rows of the wrong table.
            if (!weak.expired() && showsMonths_) notify(change);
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
            if (!weak.expired() && !showsMonths_) notify(change);
        };
    }
    return *recordList_;
}

void JournalViewController::viewWillAppear(bool /*animated*/) { reloadData(); }

void JournalViewController::reloadData() {
    if (state_.isMonths()) {
        showsMonths_ = true;
        auto months = dataSource ? dataSource->months() : StorageResult<std::vector<Month>>{};
        // A failed read looks the same as a journal without months: the table has no sections.
        monthList().setPeriods(months ? std::move(*months) : std::vector<Month>{});
        // Drops an answer still on its way, which would otherwise replace the months after the
        // search was cleared.
        ++searchGeneration_;
        setSearching(false);
    } else {
        search();
    }
    notify(ScreenChange::Kind::reloadData);
}

void JournalViewController::search() {
    const auto generation = ++searchGeneration_;
    if (!dataSource) {
        showsMonths_ = false;
        // Keeps tableDataSource() on the empty record list, as nothing was searched and "no match"
        // would be untrue.
        answerRead_ = false;
        return recordList().setRecords({});
    }
    // An answer at hand arrives inside the call, and the caller's reload tells the observer.
    struct Progress {
        bool insideCall = true;
        bool answered = false;
    };
    auto progress = std::make_shared<Progress>();
    std::weak_ptr<ViewController> weak = weak_from_this();
    dataSource->searchRecords(*state_.query, [this, weak, generation,
                                              progress](StorageResult<std::vector<Record>> records) {
        // Loading the months first makes the generation 1, then typing "c" and "co" makes it 2 and
        // 3; a late answer for "c" carries 2 and is dropped. A match also means state_ still holds
        // this query, as each change of it is followed by a reload.
        if (weak.expired() || generation != searchGeneration_) return;
        progress->answered = true;
        answerRead_ = records.has_value();
        recordList().setRecords(records ? std::move(*records) : std::vector<Record>{});
        // Filled even when entries were found, so the line is ready if deletions empty the list.
        noMatchList_->sections = {{std::nullopt, {std::string(trimmedWhitespace(*state_.query))}}};
        showsMonths_ = false;
        if (progress->insideCall) return;
        setSearching(false);
        notify(ScreenChange::Kind::reloadData);
    });
    // From here on an answer must notify for itself, as the caller's reload will have passed.
    progress->insideCall = false;
    if (!progress->answered) setSearching(true);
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
    // The delegate may change the navigation stack; this holds the screen until the call returns.
    auto keepAlive = shared_from_this();
    if (showsMonths_) {
        if (auto month = monthList().item(indexPath)) delegate->didSelectMonth(*month);
    } else if (auto record = recordList().record(indexPath)) {
        delegate->didSelectRecord(*record);
    }
}

void JournalViewController::commitDelete(IndexPath indexPath) {
    // Asks nothing while covered. The delete action tests again, since the screen can become
    // covered between the swipe and the answer.
    if (isCoveredByPresentation()) return notify(ScreenChange::Kind::endEditing);
    auto keepAlive = shared_from_this();
    if (showsMonths_)
        monthList().commitDelete(indexPath);
    else
        recordList().commitDelete(indexPath);
}

}  // namespace purso

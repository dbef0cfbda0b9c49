/*
 * Shows the days of one month and lets the user open or delete one. Each appearance or reload
 * reads the days by the month's id, refills the list and notifies. A swipe goes from commitDelete
 * through the list's confirmation to the action delegate, and the resulting table change comes
 * back through the change handler.
 */
#include "journal/MonthViewController.h"

#include <unicode/locid.h>

#include "kit/alerts/DeleteConfirmation.h"

namespace purso {

MonthViewController::MonthViewController(Month input, std::shared_ptr<const PeriodStringFormatter> formatter)
    : input(std::move(input)), formatter_(std::move(formatter)) {
    // Reads the members, not the parameters: both parameters have been moved from by now.
    setTitle(formatter_->monthText(this->input.data.year, this->input.data.month, icu::Locale::getDefault()));
}

JournalPeriodListDataSource<Day>& MonthViewController::dayList() {
    if (!dayList_) {
        dayList_ = std::make_shared<JournalPeriodListDataSource<Day>>(formatter_);
        // Empty during construction, which is why the list is built on first use.
        std::weak_ptr<ViewController> weak = weak_from_this();
        dayList_->deleteConfirmation = [weak](const Day& day, auto completion) {
            if (auto self = weak.lock())
                self->present(
                    makeDeleteConfirmation(DeleteConfirmationSubject::thisDay, day.recordCount, std::move(completion)),
                    true);
        };
        dayList_->deleteAction = [this, weak](const Day& day, auto completion) {
            // A covered list deletes nothing: the store may be in another change (an import).
            if (weak.expired() || !actionDelegate || isCoveredByPresentation())
                return completion(std::unexpected(StorageError::gettingObjectByIdFailed));
            completion(actionDelegate->deleteDay(day.id));
        };
        dayList_->changeHandler = [this, weak](const ScreenChange& change) {
            if (!weak.expired()) notify(change);
        };
    }
    return *dayList_;
}

void MonthViewController::viewWillAppear(bool /*animated*/) { reloadData(); }

void MonthViewController::reloadData() {
    // With no data source or after a failed read the list ends up empty, without a section.
    auto days = dataSource ? dataSource->days(input.id) : StorageResult<std::vector<Day>>{};
    dayList().setPeriods(days ? std::move(*days) : std::vector<Day>{});
    notify(ScreenChange::Kind::reloadData);
}

void MonthViewController::didSelectRow(IndexPath indexPath) {
    auto day = dayList().item(indexPath);
    if (!day || !delegate) return;
    // Holds this screen while the delegate changes the navigation stack.
    auto keepAlive = shared_from_this();
    delegate->didSelectDay(*day);
}

void MonthViewController::commitDelete(IndexPath indexPath) {
    if (isCoveredByPresentation()) return notify(ScreenChange::Kind::endEditing);
    auto keepAlive = shared_from_this();
    dayList().commitDelete(indexPath);
}

}  // namespace purso

/*
 * Gathers what the batch change needs in one `state_`: the description of the entries, the records
 * found for it and the destination. A row tap calls the delegate, and the answer comes back
 * through a setter, which changes `state_` and rebuilds the rows without fetching. Only
 * `reloadData` fetches, and `viewWillAppear` calls it. The apply row then works on the records of
 * the last fetch, either at once or on a later turn of the main queue. Both ways go through
 * `applyNow`, which empties `state_` after a success.
 */
#include "batch/BatchChangesViewController.h"

#include "kit/StackDeparture.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "platform/MainQueue.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {

using Kind = BatchChangesItem::Kind;

// The name counts as well as the identifier, so a category renamed since it was chosen is treated
// as another one. An absent current category matches nothing.
bool sameCategory(const std::optional<Category>& current, const Category& chosen) {
    return current && current->id == chosen.id && current->data.name == chosen.data.name;
}

}  // namespace

BatchChangesViewController::BatchChangesViewController(std::shared_ptr<const PeriodStringFormatter> periodFormatter,
                                                       std::shared_ptr<MainQueue> mainQueue)
    : mainQueue_(std::move(mainQueue)), rows_(std::make_shared<BatchChangesDataSource>(std::move(periodFormatter))) {
    setTitle(localizedText("OthersFlow", "batchChanges"));
    setPrefersLargeTitle(false);
    setHidesBottomBarWhenPushed(true);
}

void BatchChangesViewController::viewWillAppear(bool /*animated*/) {
    reloadData();
}

void BatchChangesViewController::viewDidDisappear(bool /*animated*/) {
    if (!mainQueue_) return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    checkStackDeparture(*this, *mainQueue_, [this, weak] {
        // `weak` has to be tested first: `delegate` is read through the captured `this`, which is
        // valid only while the screen exists.
        if (weak.expired() || !delegate) return;
        delegate->batchChangesScreenDidLeave();
    });
}

std::optional<BatchFetchPredicate> BatchChangesViewController::fetchPredicate() const {
    const auto& predicate = state_.predicate;
    if (!predicate.category) return std::nullopt;
    BatchFetchPredicate fetch{predicate.category->id, SubcategoryChoice::any(), std::nullopt, predicate.noteContains};
    // A named subcategory wins over `withoutSubcategory`. The setters keep the two from being set
    // together, so the order matters only as a fallback.
    if (predicate.subcategory) fetch.subcategory = SubcategoryChoice::one(predicate.subcategory->id);
    else if (predicate.withoutSubcategory) fetch.subcategory = SubcategoryChoice::none();
    // The interval is worked out on each call and not kept in `state_`, so a relative period such
    // as today follows the clock. Without a data source the interval stays absent.
    if (predicate.period && dataSource) fetch.interval = dataSource->predicate(*predicate.period, std::nullopt).interval;
    return fetch;
}

void BatchChangesViewController::reloadData() {
    // While a change waits behind the overlay the matches are left alone, and only the rows are
    // rebuilt.
    if (dataSource && !applying_) {
        if (const auto predicate = fetchPredicate()) {
            auto records = dataSource->batchRecords(*predicate);
            // A failed read leaves no entries instead of the previous ones, so `apply` returns
            // early and cannot move entries that answered an earlier description.
            state_.records = records ? std::move(*records) : std::vector<Record>{};
        }
    }
    rebuild();
}

void BatchChangesViewController::rebuild() {
    // The rows are built before the notification, so whoever answers it by reading `rows_` finds
    // them in step with `state_`.
    rows_->rebuild(state_);
    notify(ScreenChange::Kind::reloadData);
}

void BatchChangesViewController::didSelectRow(IndexPath indexPath) {
    const auto item = rows_->item(indexPath);
    if (!item || isCoveredByPresentation() || applying_) return;
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    // A delegate call may lead to this screen being released; the extra reference keeps it and
    // `state_` alive until the method returns.
    auto keepAlive = shared_from_this();
    const auto& predicate = state_.predicate;
    const auto& change = state_.change;
    // The last argument of `chooseCategory` and `chooseSubcategory` tells the two uses apart:
    // false for the entries to take, true for the destination. It corresponds to `forChange` in
    // the setters.
    switch (item->kind) {
        case Kind::recordsCount:
            // The delegate gets the question, not the records in `state_`, so the list can ask it
            // again by itself.
            if (const auto fetch = fetchPredicate(); fetch && delegate) delegate->showRecords(*fetch);
            return;
        case Kind::category:
            if (delegate) delegate->chooseCategory(predicate.category, false);
            return;
        case Kind::subcategory:
            if (predicate.category && delegate) delegate->chooseSubcategory(*predicate.category, predicate.subcategory, false);
            return;
        case Kind::noteContains:
            if (delegate) delegate->enterNote(predicate.noteContains);
            return;
        case Kind::period:
            if (delegate) delegate->choosePeriod();
            return;
        case Kind::newCategory:
            if (delegate) delegate->chooseCategory(change.category, true);
            return;
        case Kind::newSubcategory:
            if (change.category && delegate) delegate->chooseSubcategory(*change.category, change.subcategory, true);
            return;
        case Kind::apply: return apply();
    }
}

void BatchChangesViewController::setCategory(const Category& category, bool forChange) {
    auto& current = forChange ? state_.change.category : state_.predicate.category;
    auto& subcategory = forChange ? state_.change.subcategory : state_.predicate.subcategory;
    // The comparison must come before `current` is overwritten. With Food and its subcategory
    // Coffee chosen, Food again keeps Coffee, while Transport clears it, since a subcategory
    // belongs to one category.
    if (!sameCategory(current, category)) {
        subcategory.reset();
        if (!forChange) state_.predicate.withoutSubcategory = false;
    }
    current = category;
    rebuild();
}

void BatchChangesViewController::setSubcategory(const std::optional<Subcategory>& subcategory, bool forChange) {
    (forChange ? state_.change.subcategory : state_.predicate.subcategory) = subcategory;
    // The flag is cleared even when no subcategory is given; that is how the choice goes from
    // "without one" back to "any".
    if (!forChange) state_.predicate.withoutSubcategory = false;
    rebuild();
}

void BatchChangesViewController::setWithoutSubcategory() {
    state_.predicate.subcategory.reset();
    state_.predicate.withoutSubcategory = true;
    rebuild();
}

void BatchChangesViewController::setNote(const std::optional<std::string>& note) {
    state_.predicate.noteContains = note && !note->empty() ? note : std::nullopt;
    rebuild();
}

void BatchChangesViewController::setPeriod(const PeriodType& period) {
    state_.predicate.period = period;
    rebuild();
}

void BatchChangesViewController::apply() {
    if (state_.records.empty() || !state_.change.category || !actionDelegate) return;
    // 999 entries are moved at once and 1000 go behind the overlay. Without a main queue there is
    // no later turn to wait for, so any number is moved directly.
    if (state_.records.size() < kOverlayEntries || !mainQueue_) {
        const auto moved = state_.records.size();
        // The count and the change are copied because a successful `applyNow` empties `state_`;
        // read afterwards, the message would report 0 entries and have no destination.
        const auto change = state_.change;
        if (!applyNow(state_.records, change)) return showApplyFailed();
        return showMoved(moved, change);
    }
    // The overlay is drawn before the change starts: the change runs on the main queue's next turn.
    applying_ = true;
    auto overlay = CircularProgressViewController::present(*this, *mainQueue_);
    std::weak_ptr<CircularProgressViewController> weakOverlay = overlay;
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The task owns copies of the records and the change, so it does not depend on `state_`
    // staying the same. It holds the screen weakly: if the screen is gone by then, nothing is
    // moved.
    mainQueue_->async([weak, weakOverlay, records = state_.records, change = state_.change] {
        auto self = std::static_pointer_cast<BatchChangesViewController>(weak.lock());
        if (!self) return;
        // Cleared before the outcome is known, so the screen takes input again after a failure
        // too.
        self->applying_ = false;
        const bool saved = self->applyNow(records, change);
        // The screen is looked up again here because the overlay may run this later, when the
        // screen may no longer exist. If the overlay is already gone, the message is shown
        // directly.
        auto afterwards = [weak, saved, moved = records.size(), change] {
            auto self = std::static_pointer_cast<BatchChangesViewController>(weak.lock());
            if (!self) return;
            if (saved) return self->showMoved(moved, change);
            self->showApplyFailed();
        };
        if (auto overlay = weakOverlay.lock()) overlay->finish(saved, std::move(afterwards));
        else afterwards();
    });
}

bool BatchChangesViewController::applyNow(const std::vector<Record>& records, const BatchChangesState::Change& change) {
    if (!actionDelegate || !change.category) return false;
    const auto subcategory =
        change.subcategory ? std::optional(change.subcategory->id) : std::optional<Identifier<Subcategory>>();
    const auto done = actionDelegate->applyBatchChange(change.category->id, subcategory, records);
    // No value and false are both failures, and both return before `state_` is touched, so the
    // user's choices remain for another try.
    if (!done || !*done) return false;
    // On the direct path `records` refers to `state_.records`, so it must not be read after this
    // reset.
    state_ = BatchChangesState{};
    rebuild();
    return true;
}

void BatchChangesViewController::showMoved(std::size_t count, const BatchChangesState::Change& change) {
    if (!change.category) return;
    std::string destination = change.category->data.name;
    // Food with the subcategory Coffee reads "Food: Coffee"; without a subcategory the category
    // name stands alone.
    if (change.subcategory) destination += ": " + change.subcategory->data.name;
    present(AlertController::notice(localizedText("BatchChanges", "movedTitle"),
                                    localizedFormat("BatchChanges", "movedMessage",
                                                    {static_cast<std::int64_t>(count), destination})),
            true);
}

void BatchChangesViewController::showApplyFailed() {
    present(AlertController::notice(localizedText("BatchChanges", "applyFailedTitle"),
                                    localizedText("BatchChanges", "applyFailedMessage")),
            true);
}

}  // namespace purso

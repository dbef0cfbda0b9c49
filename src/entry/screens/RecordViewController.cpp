#include "entry/screens/RecordViewController.h"

#include "kit/StackDeparture.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "text/LocalizedText.h"

namespace purso {

RecordViewController::RecordViewController(RecordFlow::Input input, PresentationServices services)
    : input(std::move(input)), services_(std::move(services)) {
    const auto& edited = this->input.purpose.editedRecord;
    state_ = std::make_shared<RecordState>(edited ? RecordState::editing(*edited) : RecordState::newRecord());
    setTitle(edited ? std::string() : localizedText("RecordFlow", "newRecordTitle"));
}

RecordDataSource& RecordViewController::recordDataSource() const {
    if (!tableDataSource_)
        tableDataSource_ =
            std::make_shared<RecordDataSource>(services_.periodFormatter, services_.amountFormatter, state_);
    return *tableDataSource_;
}

const TableDataSource* RecordViewController::tableDataSource() const {
    return &recordDataSource();
}

AmountCellViewModel RecordViewController::amountCellViewModel() const {
    return recordDataSource().amountCellViewModel();
}

bool RecordViewController::isShakeToClearAvailable() const {
    return input.purpose.isNewRecord() && dataSource && dataSource->isShakeToClearEnabled() && !isSaving_ &&
           !isCoveredByPresentation();
}

void RecordViewController::reloadData() {
    notify(ScreenChange::Kind::reloadData);
}

void RecordViewController::viewWillAppear(bool /*animated*/) {
    refreshUntouchedDate();
    reloadData();
}

void RecordViewController::viewDidAppear(bool /*animated*/) {
    continueQuickInput();
}

void RecordViewController::viewWillDisappear(bool /*animated*/) {
    // The sequence goes on when the screen is back (viewDidAppear), not on a screen the user left.
    if (state_->isKeyboardOnScreen) setKeyboardOnScreen(false);
}

void RecordViewController::viewDidDisappear(bool /*animated*/) {
    if (input.purpose.isNewRecord() || !services_.mainQueue) return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    checkStackDeparture(*this, *services_.mainQueue, [this, weak] {
        if (!weak.expired() && delegate && !isSaving_) delegate->didLeaveEdit();
    });
}

void RecordViewController::setKeyboardOnScreen(bool shown) {
    state_->isKeyboardOnScreen = shown;
    if (shown)
        setRightBarButtonItem(BarButtonItem{BarButtonItem::SystemItem::done, {}, [this] { hideHeyboard(); }});
    else
        setRightBarButtonItem(std::nullopt);
    notify(ScreenChange::Kind::content);
    reloadData();
}

void RecordViewController::didSelectRow(IndexPath indexPath) {
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    if (state_->isKeyboardOnScreen || isSaving_ || isCoveredByPresentation()) return;
    const auto item = recordDataSource().item(indexPath);
    if (!item) return;
    auto keepAlive = shared_from_this();
    const auto& attributes = state_->attributesState;
    switch (item->kind) {
        case RecordItem::Kind::amount: return showKeypad();
        case RecordItem::Kind::save: return saveEntry();
        case RecordItem::Kind::attribute: break;
    }
    if (!delegate) return;
    switch (item->attribute) {
        case RecordAttributeItem::category: return delegate->showCategoryPicking(attributes.category);
        case RecordAttributeItem::subcategory:
            if (attributes.category)
                delegate->showSubcategoryPicking(*attributes.category, attributes.subcategory);
            return;
        case RecordAttributeItem::note: return delegate->showNote(attributes.note);
        case RecordAttributeItem::date:
            return delegate->showDatePicker(attributes.date ? *attributes.date
                                                            : services_.dateService->currentDate());
    }
}

void RecordViewController::showKeypad() {
    // Only a screen the user sees takes the keypad.
    if (!isVisible() || isSaving_ || isCoveredByPresentation()) return;
    quickInputState_.isAmountSet = true;
    if (!state_->isKeyboardOnScreen) setKeyboardOnScreen(true);
}

void RecordViewController::hideKeypad() {
    if (!isVisible() || !state_->isKeyboardOnScreen) return;
    auto keepAlive = shared_from_this();
    setKeyboardOnScreen(false);
    continueQuickInput();
}

void RecordViewController::continueQuickInput() {
    if (!input.purpose.isNewRecord() || !dataSource || !dataSource->isQuickInputEnabled()) return;
    if (state_->isKeyboardOnScreen || isSaving_ || !isVisible()) return;
    auto keepAlive = shared_from_this();
    const auto step = quickInputState_.next(
        *state_, [this](const Category& category) { return dataSource->subcategoriesCount(category.id); });
    switch (step) {
        case QuickInputState::Step::none: return;
        case QuickInputState::Step::showKeypad: return showKeypad();
        case QuickInputState::Step::pickCategory:
            if (delegate) delegate->showCategoryPicking(std::nullopt);
            return;
        case QuickInputState::Step::pickSubcategory:
            if (delegate) delegate->showSubcategoryPicking(*state_->attributesState.category, std::nullopt);
            return;
    }
}

void RecordViewController::refreshUntouchedDate() {
    if (!input.purpose.isNewRecord()) return;
    if (state_->attributesState.category || state_->amountState.amount() != 0) return;
    if (didInputDateFewMomentsAgo_) {
        didInputDateFewMomentsAgo_ = false;
        return;
    }
    state_->attributesState.date = services_.dateService->currentDate();
    reloadData();
}

void RecordViewController::startOver() {
    const bool keypadWasShown = state_->isKeyboardOnScreen;
    state_ = std::make_shared<RecordState>(RecordState::newRecord());
    state_->attributesState.date = services_.dateService->currentDate();
    recordDataSource().state = state_;
    quickInputState_ = {};
    didInputDateFewMomentsAgo_ = false;
    if (keypadWasShown) {
        setRightBarButtonItem(std::nullopt);
        notify(ScreenChange::Kind::content);
    }
    reloadData();
}

void RecordViewController::saveEntry() {
    // Under a presentation (another save's overlay, an import) the store is not ours to write.
    if (isSaving_ || isCoveredByPresentation()) return;
    if (!state_->attributesState.category) {
        notify(ScreenChange{ScreenChange::Kind::selectRow, {RecordDataSource::categoryRow}, {}, true});
        return;
    }
    const auto data = state_->recordData();
    if (!data) return;

    auto keepAlive = shared_from_this();
    isSaving_ = true;
    auto overlay = CircularProgressViewController::present(*this, *services_.mainQueue);
    StorageDone stored = std::unexpected(StorageError::contextNotSaved);
    if (actionDelegate) {
        const auto& edited = input.purpose.editedRecord;
        stored = edited ? actionDelegate->updateRecord(edited->id, *data) : actionDelegate->addRecord(*data);
    }
    const bool succeeded = stored.has_value();
    std::weak_ptr<ViewController> weak = weak_from_this();
    overlay->finish(succeeded, [weak, succeeded] {
        if (auto self = std::dynamic_pointer_cast<RecordViewController>(weak.lock()))
            self->didFinishSaving(succeeded);
    });
}

void RecordViewController::didFinishSaving(bool succeeded) {
    isSaving_ = false;
    if (!succeeded) return;
    if (input.purpose.isNewRecord()) startOver();
    if (delegate) delegate->didStoreRecord();
}

void RecordViewController::setCategory(const Category& category) {
    state_->attributesState.setCategory(category);
    reloadData();
}

void RecordViewController::setSubcategory(const std::optional<Subcategory>& subcategory) {
    state_->attributesState.subcategory = subcategory;
    reloadData();
}

void RecordViewController::setNote(const std::optional<std::string>& note) {
    state_->attributesState.note = note;
    reloadData();
}

void RecordViewController::setDate(TimeStamp date) {
    didInputDateFewMomentsAgo_ = true;
    state_->attributesState.date = date;
    reloadData();
}

void RecordViewController::perform(const AmountKeypadAction& action) {
    if (!state_->isKeyboardOnScreen || isSaving_ || isCoveredByPresentation()) return;
    auto& amount = state_->amountState;
    switch (action.kind) {
        case AmountKeypadAction::Kind::symbol:
            if (action.symbol) amount.input(*action.symbol);
            break;
        case AmountKeypadAction::Kind::changeSign:
            amount.sign = amount.sign == AmountState::Sign::negative ? AmountState::Sign::positive
                                                                     : AmountState::Sign::negative;
            notify(ScreenChange::Kind::content);
            break;
        case AmountKeypadAction::Kind::backspace: amount.removeLastSymbol(); break;
        case AmountKeypadAction::Kind::hide: return hideKeypad();
    }
    reloadData();
}

bool RecordViewController::pressKey(const KeyEvent& event) {
    if (isSaving_ || !isVisible() || isCoveredByPresentation()) return false;
    const auto action = keypadAction(event);
    if (!action) return false;
    auto keepAlive = shared_from_this();
    if (!state_->isKeyboardOnScreen) {
        // Typing a digit is the quickest way to the amount, and Backspace to correcting it (the
        // keypad opens and takes the last symbol); other keys keep their usual meaning (Delete
        // is the rows').
        const bool isDigit = action->symbol && action->symbol->asDigit();
        if (!isDigit && event.key != KeyEvent::Key::backspace) return false;
        showKeypad();
        if (!state_->isKeyboardOnScreen) return false;
    }
    perform(*action);
    return true;
}

void RecordViewController::motionEnded() {
    if (!isShakeToClearAvailable()) return;
    auto keepAlive = shared_from_this();
    startOver();
}

}  // namespace purso

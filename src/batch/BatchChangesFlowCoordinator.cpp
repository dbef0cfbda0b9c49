/*
 * Runs the batch changes screen and the screens and child flows it opens, all on one navigation
 * stack. A request from the batch screen pushes a screen or starts a child coordinator, which is
 * added as a child before it starts. An answer travels back in a fixed order: the batch screen
 * takes the value, the stack is popped to the screen to return to, and the child, if there was
 * one, is removed last. When the batch screen leaves the stack, the parent is told once.
 */
#include "batch/BatchChangesFlowCoordinator.h"

#include "batch/BatchChangesViewController.h"
#include "common/CategoryPickingFlowCoordinator.h"
#include "common/NoteViewController.h"
#include "common/SubcategoryPickingFlowCoordinator.h"
#include "common/filters/PeriodPredicateFlowCoordinator.h"
#include "entry/screens/RecordFlowCoordinator.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {

// Reads back what pickingPurpose wrote, so an answer reaches the same side it was asked for. Any
// purpose other than the new category counts as the filter.
bool forChange(CategoryPickingFlow::Purpose purpose) {
    return purpose == CategoryPickingFlow::Purpose::batchChangeNewCategory;
}

CategoryPickingFlow::Purpose pickingPurpose(bool forChange) {
    return forChange ? CategoryPickingFlow::Purpose::batchChangeNewCategory
                     : CategoryPickingFlow::Purpose::batchChangePredicateCategory;
}

}  // namespace

// The data source and action delegate are kept as references, so both must outlive this
// coordinator; the navigation controller is shared.
BatchChangesFlowCoordinator::BatchChangesFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                                         BatchChangesFlow::DataSource& dataSource,
                                                         BatchChangesFlow::ActionDelegate& actionDelegate,
                                                         PresentationServices services)
    : navigationController_(std::move(navigationController)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      services_(std::move(services)) {}

BatchChangesFlowCoordinator::~BatchChangesFlowCoordinator() {
    // Screens the front end still holds must not reach a flow that is gone.
    if (screen_) screen_->delegate = nullptr;
    // The note screen is held as a plain ViewController, so it must be cast back before its
    // delegate can be cleared. An expired pointer casts to null and is skipped.
    if (auto note = std::dynamic_pointer_cast<NoteViewController>(noteScreen_.lock())) note->delegate = nullptr;
    if (auto list = listScreen_.lock()) list->delegate = nullptr;
}

void BatchChangesFlowCoordinator::start() {
    auto screen = std::make_shared<BatchChangesViewController>(services_.periodFormatter, services_.mainQueue);
    // Wired up before the push, because being shown may make the screen ask its data source at
    // once.
    screen->dataSource = &dataSource_;
    screen->actionDelegate = &actionDelegate_;
    screen->delegate = this;
    screen_ = screen;
    navigationController_->pushViewController(std::move(screen), true);
}

// Popping is tried only towards a screen whose parent is still this stack. With batch, list and
// entry stacked, asking for the list pops the entry; if the list is gone, the batch screen is the
// target, and if that is gone too nothing is popped.
void BatchChangesFlowCoordinator::backTo(const std::shared_ptr<ViewController>& screen) {
    if (screen && screen->parent() == navigationController_.get())
        navigationController_->popToViewController(*screen, true);
    else if (screen_ && screen_->parent() == navigationController_.get())
        navigationController_->popToViewController(*screen_, true);
}

void BatchChangesFlowCoordinator::showRecords(const BatchFetchPredicate& predicate) {
    auto list = std::make_shared<BatchRecordListViewController>(predicate, services_);
    list->dataSource = &dataSource_;
    list->delegate = this;
    // Kept weakly: the stack owns the list, and this pointer serves only to return to it and to
    // clear its delegate.
    listScreen_ = list;
    navigationController_->pushViewController(std::move(list), true);
}

// The purpose handed to the picker comes back with its answer, and this is how didPickCategory
// knows whether the filter or the new category was meant.
void BatchChangesFlowCoordinator::chooseCategory(const std::optional<Category>& current, bool forChange) {
    auto flow = std::make_shared<CategoryPickingFlowCoordinator>(
        navigationController_, CategoryPickingFlow::Input{pickingPurpose(forChange), current}, dataSource_,
        actionDelegate_, *this, services_.mainQueue);
    addChild(flow);
    flow->start();
}

void BatchChangesFlowCoordinator::chooseSubcategory(const Category& category, const std::optional<Subcategory>& current,
                                                    bool forChange) {
    // The filter's list checks the choice as it stands: one subcategory, any or none.
    auto selected = current;
    // An empty filter can mean two things, so the batch screen's state settles it: the flag set
    // selects the choice without a subcategory, otherwise the choice of any. For the new
    // subcategory, nothing chosen stays nothing.
    if (!forChange && !selected)
        selected = screen_ && screen_->state().predicate.withoutSubcategory ? withoutSubcategoryChoice(category)
                                                                            : anySubcategoryChoice(category);
    auto flow = std::make_shared<SubcategoryPickingFlowCoordinator>(
        navigationController_, SubcategoryPickingFlow::Input{pickingPurpose(forChange), category, selected},
        dataSource_, actionDelegate_, *this, services_.mainQueue);
    addChild(flow);
    flow->start();
}

void BatchChangesFlowCoordinator::enterNote(const std::optional<std::string>& current) {
    auto screen = std::make_shared<NoteViewController>(NoteScreen::Input{current});
    // The note screen is shared with other uses, so it gets this flow's title here.
    screen->setTitle(localizedText("BatchChanges", "noteContains"));
    screen->dataSource = &dataSource_;
    screen->delegate = this;
    noteScreen_ = screen;
    navigationController_->pushViewController(std::move(screen), true);
}

void BatchChangesFlowCoordinator::choosePeriod() {
    const auto& stack = navigationController_->viewControllers();
    // Remembers the top of the stack before the period flow adds its own screens, since afterwards
    // the top would be one of those.
    periodReturn_ = stack.empty() ? std::weak_ptr<ViewController>() : std::weak_ptr<ViewController>(stack.back());
    auto flow = std::make_shared<PeriodPredicateFlowCoordinator>(
        navigationController_, PeriodPredicateFlow::Input{Purpose::batchChanges}, dataSource_, *this, services_);
    addChild(flow);
    flow->start();
}

void BatchChangesFlowCoordinator::didPickCategory(const Category& category, CategoryPickingFlow::Purpose purpose,
                                                  Coordinator& flow) {
    // Updating the screen, popping or removing the child may release the last outside owner of
    // this coordinator, so it holds itself until the method ends. The other answers do the same.
    auto keepAlive = shared_from_this();
    if (screen_) screen_->setCategory(category, forChange(purpose));
    backTo(screen_);
    // Comes last because the child made this call and may be destroyed once removed; flow must not
    // be used after it.
    removeChild(flow);
}

// The picker ended without a choice, so the batch screen keeps its value and nothing is popped
// here.
void BatchChangesFlowCoordinator::categoryPickingFinished(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    removeChild(flow);
}

void BatchChangesFlowCoordinator::didPickSubcategory(const std::optional<Subcategory>& subcategory,
                                                     CategoryPickingFlow::Purpose purpose, Coordinator& flow) {
    auto keepAlive = shared_from_this();
    if (screen_) screen_->setSubcategory(subcategory, forChange(purpose));
    backTo(screen_);
    removeChild(flow);
}

// The purpose is ignored because this answer exists only for the filter; for the new subcategory,
// none arrives as an empty value in didPickSubcategory.
void BatchChangesFlowCoordinator::didPickWithoutSubcategory(CategoryPickingFlow::Purpose /*purpose*/,
                                                            Coordinator& flow) {
    auto keepAlive = shared_from_this();
    if (screen_) screen_->setWithoutSubcategory();
    backTo(screen_);
    removeChild(flow);
}

void BatchChangesFlowCoordinator::subcategoryPickingFinished(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    removeChild(flow);
}

// The note screen is pushed directly rather than run by a child flow, so there is no child to
// remove. An empty note is passed on as it is.
void BatchChangesFlowCoordinator::noteEntered(const std::optional<std::string>& note) {
    auto keepAlive = shared_from_this();
    if (screen_) screen_->setNote(note);
    backTo(screen_);
}

void BatchChangesFlowCoordinator::didChoosePeriodType(const PeriodType& value, Purpose /*purpose*/, Coordinator& flow) {
    auto keepAlive = shared_from_this();
    if (screen_) screen_->setPeriod(value);
    // Returns to the remembered screen, or to the batch screen if that one is gone. The pointer is
    // then cleared so that it cannot serve a later choice.
    backTo(periodReturn_.lock());
    periodReturn_.reset();
    removeChild(flow);
}

void BatchChangesFlowCoordinator::periodPredicateFlowFinished(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    // Cleared here as well, since a period flow that ends without a choice has no use for its
    // return point.
    periodReturn_.reset();
    removeChild(flow);
}

// The entry flow gets this coordinator as its delegate, so it ends in one of the two methods
// below: a stored entry also pops back to the list, while leaving only removes the child.
void BatchChangesFlowCoordinator::didSelectRecord(const Record& record) {
    auto flow = std::make_shared<RecordFlowCoordinator>(
        navigationController_, RecordFlow::Input{RecordFlow::Purpose::editRecord(record)}, dataSource_,
        actionDelegate_, this, services_);
    addChild(flow);
    flow->start();
}

void BatchChangesFlowCoordinator::didStoreRecord(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    backTo(listScreen_.lock());
    removeChild(flow);
}

void BatchChangesFlowCoordinator::recordFlowDidLeave(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    removeChild(flow);
}

void BatchChangesFlowCoordinator::batchChangesScreenDidLeave() {
    if (ended_) return;
    // Set before the parent is told, so a second report arriving during that call is ignored.
    ended_ = true;
    // The parent is expected to drop the flow inside this call, which could otherwise destroy the
    // coordinator while its method is still running.
    auto keepAlive = shared_from_this();
    if (flowDelegate) flowDelegate->batchChangesFlowDidFinish(*this);
}

}  // namespace purso

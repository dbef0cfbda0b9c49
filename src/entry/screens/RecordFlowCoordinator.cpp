#include "entry/screens/RecordFlowCoordinator.h"

#include "common/CategoryPickingFlowCoordinator.h"
#include "common/DatePickerViewController.h"
#include "common/NoteViewController.h"
#include "common/SubcategoryPickingFlowCoordinator.h"
#include "entry/screens/RecordViewController.h"
#include "text/LocalizedText.h"

namespace purso {

RecordFlowCoordinator::RecordFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                             RecordFlow::Input input, RecordFlow::DataSource& dataSource,
                                             RecordFlow::ActionDelegate& actionDelegate,
                                             RecordFlow::Delegate* flowDelegate,
                                             PresentationServices services)
    : navigationController_(std::move(navigationController)),
      input_(std::move(input)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      flowDelegate_(flowDelegate),
      services_(std::move(services)) {}

RecordFlowCoordinator::~RecordFlowCoordinator() {
    // Screens the front end still holds must not reach a flow that is gone.
    if (auto screen = screen_.lock()) screen->delegate = nullptr;
    if (auto note = std::dynamic_pointer_cast<NoteViewController>(noteScreen_.lock()))
        note->delegate = nullptr;
    if (auto date = std::dynamic_pointer_cast<DatePickerViewController>(dateScreen_.lock()))
        date->delegate = nullptr;
}

void RecordFlowCoordinator::start() {
    auto screen = std::make_shared<RecordViewController>(input_, services_);
    screen->dataSource = &dataSource_;
    screen->delegate = this;
    screen->actionDelegate = &actionDelegate_;
    screen_ = screen;
    if (input_.purpose.isNewRecord())
        navigationController_->setViewControllers({screen}, false);
    else
        navigationController_->pushViewController(screen, true);
}

void RecordFlowCoordinator::showCategoryPicking(const std::optional<Category>& selected) {
    auto flow = std::make_shared<CategoryPickingFlowCoordinator>(
        navigationController_,
        CategoryPickingFlow::Input{CategoryPickingFlow::Purpose::recordCategory, selected}, dataSource_,
        actionDelegate_, *this, services_.mainQueue);
    addChild(flow);
    flow->start();
}

void RecordFlowCoordinator::showSubcategoryPicking(const Category& category,
                                                   const std::optional<Subcategory>& selected) {
    auto flow = std::make_shared<SubcategoryPickingFlowCoordinator>(
        navigationController_,
        SubcategoryPickingFlow::Input{CategoryPickingFlow::Purpose::recordCategory, category, selected},
        dataSource_, actionDelegate_, *this, services_.mainQueue);
    addChild(flow);
    flow->start();
}

void RecordFlowCoordinator::showNote(const std::optional<std::string>& note) {
    auto screen = std::make_shared<NoteViewController>(NoteScreen::Input{note});
    screen->setTitle(localizedText("RecordFlow", "note"));
    screen->dataSource = &dataSource_;
    screen->delegate = this;
    noteScreen_ = screen;
    navigationController_->pushViewController(screen, true);
}

void RecordFlowCoordinator::showDatePicker(TimeStamp date) {
    auto screen = std::make_shared<DatePickerViewController>(DateType::recordDate, date, &dataSource_,
                                                             services_.dateService);
    screen->delegate = this;
    dateScreen_ = screen;
    navigationController_->pushViewController(screen, true);
}

void RecordFlowCoordinator::didStoreRecord() {
    auto keepAlive = shared_from_this();
    if (flowDelegate_) flowDelegate_->didStoreRecord(*this);
}

void RecordFlowCoordinator::didLeaveEdit() {
    auto keepAlive = shared_from_this();
    if (flowDelegate_) flowDelegate_->recordFlowDidLeave(*this);
}

void RecordFlowCoordinator::closePicker() {
    if (auto screen = screen_.lock()) navigationController_->popToViewController(*screen, true);
}

void RecordFlowCoordinator::didPickCategory(const Category& category, CategoryPickingFlow::Purpose,
                                            Coordinator& flow) {
    auto keepAlive = shared_from_this();
    if (auto screen = screen_.lock()) screen->setCategory(category);
    closePicker();
    removeChild(flow);
}

void RecordFlowCoordinator::categoryPickingFinished(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    removeChild(flow);
}

void RecordFlowCoordinator::didPickSubcategory(const std::optional<Subcategory>& subcategory,
                                               CategoryPickingFlow::Purpose, Coordinator& flow) {
    auto keepAlive = shared_from_this();
    if (auto screen = screen_.lock()) screen->setSubcategory(subcategory);
    closePicker();
    removeChild(flow);
}

void RecordFlowCoordinator::subcategoryPickingFinished(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    removeChild(flow);
}

void RecordFlowCoordinator::noteEntered(const std::optional<std::string>& note) {
    auto keepAlive = shared_from_this();
    if (auto screen = screen_.lock()) screen->setNote(note);
    closePicker();
}

void RecordFlowCoordinator::didPickDate(TimeStamp date, DateType) {
    auto keepAlive = shared_from_this();
    if (auto screen = screen_.lock()) screen->setDate(date);
    closePicker();
}

}  // namespace purso

#include "app/CategoryPickingFlowCoordinator.h"

#include "app/NameViewController.h"
#include "settings/LocalizedText.h"

namespace purso {

namespace {

std::string titleFor(CategoryPickingFlow::Purpose purpose) {
    switch (purpose) {
        case CategoryPickingFlow::Purpose::recordCategory: return localizedText("RecordFlow", "category");
        case CategoryPickingFlow::Purpose::batchChangePredicateCategory:
            return localizedText("BatchChanges", "category");
        case CategoryPickingFlow::Purpose::batchChangeNewCategory:
            return localizedText("BatchChanges", "newCategory");
    }
    return {};
}

}  // namespace

CategoryPickingFlowCoordinator::CategoryPickingFlowCoordinator(
    std::shared_ptr<NavigationController> navigationController, CategoryPickingFlow::Input input,
    CategoryPickingFlow::DataSource& dataSource, CategoryPickingFlow::ActionDelegate& actionDelegate,
    CategoryPickingFlow::Delegate& flowDelegate, std::shared_ptr<MainQueue> mainQueue)
    : navigationController_(std::move(navigationController)),
      input_(std::move(input)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      flowDelegate_(flowDelegate),
      mainQueue_(std::move(mainQueue)) {}

CategoryPickingFlowCoordinator::~CategoryPickingFlowCoordinator() {
    // The screens may outlive the flow for a moment (the front end still holds them).
    if (screen_) {
        screen_->dataSource = nullptr;
        screen_->delegate = nullptr;
    }
    if (auto* name = dynamic_cast<NameViewController*>(nameScreen_.get())) name->delegate = nullptr;
}

void CategoryPickingFlowCoordinator::start() {
    screen_ = std::make_shared<CategoryPickingViewController>(
        CategoryPickingViewController::Input{input_.purpose, {}, input_.selectedCategory}, mainQueue_,
        titleFor(input_.purpose));
    screen_->dataSource = this;
    screen_->delegate = this;
    screen_->setHidesBottomBarWhenPushed(true);
    navigationController_->pushViewController(screen_, true);
}

StorageResult<std::vector<Category>> CategoryPickingFlowCoordinator::list(const std::monostate&) {
    return dataSource_.categories();
}

StorageResult<std::vector<Category>> CategoryPickingFlowCoordinator::search(std::string_view text,
                                                                            const std::monostate&) {
    return dataSource_.categoriesMatching(text);
}

bool CategoryPickingFlowCoordinator::isNoneItem(const Category&, const std::monostate&) {
    return false;
}

void CategoryPickingFlowCoordinator::didPick(const Category& item) {
    auto keepAlive = shared_from_this();
    flowDelegate_.didPickCategory(item, input_.purpose, *this);
}

StorageDone CategoryPickingFlowCoordinator::create(std::string_view name, const std::monostate&) {
    return actionDelegate_.createCategory(name);
}

void CategoryPickingFlowCoordinator::addTapped(CategoryPickingViewController&) {
    auto name = std::make_shared<NameViewController>(NameScreen::Input{});
    name->delegate = this;
    nameScreen_ = name;
    navigationController_->pushViewController(name, true);
}

void CategoryPickingFlowCoordinator::finished() {
    auto keepAlive = shared_from_this();
    flowDelegate_.categoryPickingFinished(*this);
}

void CategoryPickingFlowCoordinator::didEnterName(const std::string& name) {
    auto keepAlive = shared_from_this();
    if (!screen_) return;
    auto list = screen_;
    navigationController_->popToViewController(*list, true);
    nameScreen_.reset();
    list->createItem(name);
}

}  // namespace purso

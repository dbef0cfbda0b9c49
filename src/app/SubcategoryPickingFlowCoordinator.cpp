#include "app/SubcategoryPickingFlowCoordinator.h"

#include "app/NameViewController.h"
#include "reports/NoneSubcategory.h"
#include "settings/LocalizedText.h"

namespace purso {

namespace {

std::string titleFor(CategoryPickingFlow::Purpose purpose) {
    switch (purpose) {
        case CategoryPickingFlow::Purpose::recordCategory: return localizedText("RecordFlow", "subcategory");
        case CategoryPickingFlow::Purpose::batchChangePredicateCategory:
            return localizedText("BatchChanges", "subcategory");
        case CategoryPickingFlow::Purpose::batchChangeNewCategory:
            return localizedText("BatchChanges", "newSubcategory");
    }
    return {};
}

}  // namespace

SubcategoryPickingFlowCoordinator::SubcategoryPickingFlowCoordinator(
    std::shared_ptr<NavigationController> navigationController, SubcategoryPickingFlow::Input input,
    SubcategoryPickingFlow::DataSource& dataSource, SubcategoryPickingFlow::ActionDelegate& actionDelegate,
    SubcategoryPickingFlow::Delegate& flowDelegate, std::shared_ptr<MainQueue> mainQueue)
    : navigationController_(std::move(navigationController)),
      input_(std::move(input)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      flowDelegate_(flowDelegate),
      mainQueue_(std::move(mainQueue)) {}

SubcategoryPickingFlowCoordinator::~SubcategoryPickingFlowCoordinator() {
    if (screen_) {
        screen_->dataSource = nullptr;
        screen_->delegate = nullptr;
    }
    if (auto* name = dynamic_cast<NameViewController*>(nameScreen_.get())) name->delegate = nullptr;
}

void SubcategoryPickingFlowCoordinator::start() {
    screen_ = std::make_shared<SubcategoryPickingViewController>(
        SubcategoryPickingViewController::Input{input_.purpose, input_.category, input_.selectedSubcategory},
        mainQueue_, titleFor(input_.purpose));
    screen_->dataSource = this;
    screen_->delegate = this;
    screen_->setHidesBottomBarWhenPushed(true);
    navigationController_->pushViewController(screen_, true);
}

StorageResult<std::vector<Subcategory>> SubcategoryPickingFlowCoordinator::list(const Category& category) {
    return dataSource_.subcategories(category.id);
}

StorageResult<std::vector<Subcategory>> SubcategoryPickingFlowCoordinator::search(std::string_view text,
                                                                                  const Category& category) {
    return dataSource_.subcategoriesMatching(category.id, text);
}

bool SubcategoryPickingFlowCoordinator::isNoneItem(const Subcategory& item, const Category& category) {
    return isNoneSubcategory(item, category);
}

void SubcategoryPickingFlowCoordinator::didPick(const Subcategory& item) {
    auto keepAlive = shared_from_this();
    flowDelegate_.didPickSubcategory(item, input_.purpose, *this);
}

void SubcategoryPickingFlowCoordinator::didPickNone() {
    auto keepAlive = shared_from_this();
    flowDelegate_.didPickSubcategory(std::nullopt, input_.purpose, *this);
}

StorageDone SubcategoryPickingFlowCoordinator::create(std::string_view name, const Category& category) {
    return actionDelegate_.createSubcategory(name, category.id);
}

std::vector<Subcategory> SubcategoryPickingFlowCoordinator::transform(std::vector<Subcategory> list) {
    list.push_back(noneSubcategory(input_.category));
    return list;
}

void SubcategoryPickingFlowCoordinator::addTapped(SubcategoryPickingViewController&) {
    auto name = std::make_shared<NameViewController>(NameScreen::Input{});
    name->delegate = this;
    nameScreen_ = name;
    navigationController_->pushViewController(name, true);
}

void SubcategoryPickingFlowCoordinator::finished() {
    auto keepAlive = shared_from_this();
    flowDelegate_.subcategoryPickingFinished(*this);
}

void SubcategoryPickingFlowCoordinator::didEnterName(const std::string& name) {
    auto keepAlive = shared_from_this();
    if (!screen_) return;
    auto list = screen_;
    navigationController_->popToViewController(*list, true);
    nameScreen_.reset();
    list->createItem(name);
}

}  // namespace purso

/*
 * Runs one category choice between a picking list and the parent that asked for it. start() builds
 * the list, which then calls back here: reads and creation are forwarded to the storage
 * interfaces, and a pick or a departure goes to the parent together with this flow. The interfaces
 * are held by reference, so they must outlive the flow.
 */
#include "common/CategoryPickingFlowCoordinator.h"

#include "text/LocalizedText.h"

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
    : PickingListFlowCoordinator(std::move(navigationController), std::move(mainQueue)),
      input_(std::move(input)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      flowDelegate_(flowDelegate) {}

void CategoryPickingFlowCoordinator::start() {
    pushList(std::make_shared<CategoryPickingViewController>(
        CategoryPickingViewController::Input{input_.purpose, {}, input_.selectedCategory}, mainQueue_,
        titleFor(input_.purpose)));
}

StorageResult<std::vector<Category>> CategoryPickingFlowCoordinator::list(const std::monostate&) {
    return dataSource_.categories();
}

StorageResult<std::vector<Category>> CategoryPickingFlowCoordinator::search(std::string_view text,
                                                                            const std::monostate&) {
    return dataSource_.categoriesMatching(text);
}

// No category stands for an absent choice, so the list treats a tapped item as a pick and never
// reaches didPickNone().
bool CategoryPickingFlowCoordinator::isNoneItem(const Category&, const std::monostate&) {
    return false;
}

void CategoryPickingFlowCoordinator::didPick(const Category& item) {
    // The parent drops the flow inside this call, so this reference keeps the object alive until
    // the call returns.
    auto keepAlive = shared_from_this();
    flowDelegate_.didPickCategory(item, input_.purpose, *this);
}

StorageDone CategoryPickingFlowCoordinator::create(std::string_view name, const std::monostate&) {
    // A refusal because the name exists loses nothing: the list ignores this result, reads again
    // and picks the item whose name equals the entered one.
    return actionDelegate_.createCategory(name);
}

void CategoryPickingFlowCoordinator::finished() {
    auto keepAlive = shared_from_this();
    flowDelegate_.categoryPickingFinished(*this);
}

}  // namespace purso

/*
 * Runs the list in which the user picks a subcategory of one category, or a row that stands for a
 * choice. It pushes the list, answers its reads and searches from the data source, sends new names
 * to the action delegate and reports the outcome to the flow delegate. The purpose in the input
 * decides the title, which extra rows are added and how they are recognised again. The extra rows
 * are compared by value with newly built ones, so adding and recognising must use the same
 * functions. The data source and both delegates are held by reference and must outlive the flow.
 */
#include "common/SubcategoryPickingFlowCoordinator.h"

#include "reports/NoneSubcategory.h"
#include "text/LocalizedText.h"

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

Subcategory anySubcategoryChoice(const Category& category) {
    // The category's own identifier is reused unchanged, which keeps this row apart from the other
    // choice, whose identifier has a suffix.
    return {Identifier<Subcategory>(category.id.rawValue()), {localizedText("BatchChanges", "anySubcategory")}};
}

Subcategory withoutSubcategoryChoice(const Category& category) {
    // For a category with the identifier "c1" this gives "c1/without-subcategory", while the
    // any-subcategory row has plain "c1".
    return {Identifier<Subcategory>(category.id.rawValue() + "/without-subcategory"),
            {localizedText("BatchChanges", "withoutSubcategory")}};
}

SubcategoryPickingFlowCoordinator::SubcategoryPickingFlowCoordinator(
    std::shared_ptr<NavigationController> navigationController, SubcategoryPickingFlow::Input input,
    SubcategoryPickingFlow::DataSource& dataSource, SubcategoryPickingFlow::ActionDelegate& actionDelegate,
    SubcategoryPickingFlow::Delegate& flowDelegate, std::shared_ptr<MainQueue> mainQueue)
    : PickingListFlowCoordinator(std::move(navigationController), std::move(mainQueue)),
      input_(std::move(input)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      flowDelegate_(flowDelegate) {}

void SubcategoryPickingFlowCoordinator::start() {
    pushList(std::make_shared<SubcategoryPickingViewController>(
        SubcategoryPickingViewController::Input{input_.purpose, input_.category, input_.selectedSubcategory},
        mainQueue_, titleFor(input_.purpose)));
}

StorageResult<std::vector<Subcategory>> SubcategoryPickingFlowCoordinator::list(const Category& category) {
    return dataSource_.subcategories(category.id);
}

StorageResult<std::vector<Subcategory>> SubcategoryPickingFlowCoordinator::search(std::string_view text,
                                                                                  const Category& category) {
    return dataSource_.subcategoriesMatching(category.id, text);
}

bool SubcategoryPickingFlowCoordinator::isBatchFilter() const {
    return input_.purpose == CategoryPickingFlow::Purpose::batchChangePredicateCategory;
}

bool SubcategoryPickingFlowCoordinator::isNoneItem(const Subcategory& item, const Category& category) {
    // In the batch filter only the any-subcategory row counts as none. The without-subcategory row
    // does not, so didPick has to recognise it.
    return isBatchFilter() ? item == anySubcategoryChoice(category) : isNoneSubcategory(item, category);
}

void SubcategoryPickingFlowCoordinator::didPick(const Subcategory& item) {
    // The delegate may drop the flow during the call; this share keeps the object alive until the
    // method returns. didPickNone and finished hold one for the same reason.
    auto keepAlive = shared_from_this();
    if (isBatchFilter() && item == withoutSubcategoryChoice(input_.category))
        return flowDelegate_.didPickWithoutSubcategory(input_.purpose, *this);
    flowDelegate_.didPickSubcategory(item, input_.purpose, *this);
}

void SubcategoryPickingFlowCoordinator::didPickNone() {
    auto keepAlive = shared_from_this();
    // In the batch filter this means entries of any subcategory; for the other purposes it means
    // having no subcategory.
    flowDelegate_.didPickSubcategory(std::nullopt, input_.purpose, *this);
}

StorageDone SubcategoryPickingFlowCoordinator::create(std::string_view name, const Category& category) {
    // The result goes back to the caller as it is, and nothing is reported as picked here.
    return actionDelegate_.createSubcategory(name, category.id);
}

std::vector<Subcategory> SubcategoryPickingFlowCoordinator::transform(std::vector<Subcategory> list) {
    // The extra rows go after the given ones: Bread and Fruit become Bread, Fruit, any, without in
    // the batch filter, and Bread, Fruit, none elsewhere. An empty list still gets them.
    if (isBatchFilter()) {
        list.push_back(anySubcategoryChoice(input_.category));
        list.push_back(withoutSubcategoryChoice(input_.category));
    } else {
        list.push_back(noneSubcategory(input_.category));
    }
    return list;
}

void SubcategoryPickingFlowCoordinator::finished() {
    auto keepAlive = shared_from_this();
    flowDelegate_.subcategoryPickingFinished(*this);
}

}  // namespace purso

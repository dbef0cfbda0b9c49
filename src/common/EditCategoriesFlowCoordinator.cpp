/*
 * Leads from the category list to a category's attributes, its subcategories and their attributes,
 * with this one object serving as data source and delegate of these screens. Overloads taking a
 * Category or a Subcategory keep the two levels apart. Adding and renaming share one kind of name
 * screen: askName() stores what to do with the answer, and didEnterName() closes the screen and
 * then runs it, so one question can be pending at a time.
 */
#include "common/EditCategoriesFlowCoordinator.h"

#include "common/NameViewController.h"

namespace purso {

EditCategoriesFlowCoordinator::EditCategoriesFlowCoordinator(
    std::shared_ptr<NavigationController> navigationController, EditCategoriesFlow::DataSource& dataSource,
    EditCategoriesFlow::ActionDelegate& actionDelegate, EditCategoriesFlow::Delegate* flowDelegate,
    std::shared_ptr<MainQueue> mainQueue)
    : navigationController_(std::move(navigationController)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      flowDelegate_(flowDelegate),
      mainQueue_(std::move(mainQueue)) {}

EditCategoriesFlowCoordinator::~EditCategoriesFlowCoordinator() {
    // The navigation stack shares ownership of these two screens and can keep them after this
    // object is gone; their raw pointers back to it are cleared so that they do not dangle.
    if (root_) {
        root_->dataSource = nullptr;
        root_->delegate = nullptr;
    }
    if (auto name = std::dynamic_pointer_cast<NameViewController>(nameScreen_.lock()))
        name->delegate = nullptr;
}

void EditCategoriesFlowCoordinator::start() {
    root_ = std::make_shared<EditCategoriesViewController>(
        EditCategoriesViewController::Input{{}, DeleteConfirmationSubject::thisCategory}, mainQueue_,
        localizedText("OthersFlow", "categories"));
    root_->dataSource = this;
    root_->delegate = this;
    root_->setHidesBottomBarWhenPushed(true);
    navigationController_->pushViewController(root_, true);
}

void EditCategoriesFlowCoordinator::askName(std::optional<std::string> initial,
                                            std::function<void(const std::string&)> entered) {
    auto screen = std::make_shared<NameViewController>(NameScreen::Input{std::move(initial)});
    screen->delegate = this;
    nameScreen_ = screen;
    nameEntered_ = std::move(entered);
    navigationController_->pushViewController(screen, true);
}

void EditCategoriesFlowCoordinator::didEnterName(const std::string& name) {
    auto keepAlive = shared_from_this();
    // Taken out before it runs, so that a callback asking for another name can store a new one
    // without it being cleared here, and a second answer finds nothing to run.
    auto entered = std::move(nameEntered_);
    nameEntered_ = nullptr;
    // Popped only while it is on top, since popping would otherwise remove some other screen.
    if (auto screen = nameScreen_.lock(); screen && screen == navigationController_->viewControllers().back())
        navigationController_->popViewController(true);
    if (entered) entered(name);
}

// Categories

StorageResult<std::vector<Category>> EditCategoriesFlowCoordinator::list(const std::monostate&) {
    return dataSource_.categories();
}

std::optional<int> EditCategoriesFlowCoordinator::recordsCount(const Category& item) {
    return dataSource_.categoryRecordsCount(item.id);
}

StorageDone EditCategoriesFlowCoordinator::deleteItem(const Category& item) {
    return actionDelegate_.deleteCategory(item.id);
}

void EditCategoriesFlowCoordinator::select(const Category& item) {
    auto screen = std::make_shared<CategoryAttributesViewController>(item);
    // Set before the push, because the screen reads its subcategory count when it appears; without
    // a data source it would show only the name.
    screen->dataSource = this;
    screen->delegate = this;
    navigationController_->pushViewController(screen, true);
}

void EditCategoriesFlowCoordinator::addTapped(EditCategoriesViewController& requester) {
    // The list may be gone by the time a name arrives; a weak pointer lets it go, and the name is
    // then dropped without creating anything.
    std::weak_ptr<ViewController> list = requester.weak_from_this();
    askName(std::nullopt, [list](const std::string& name) {
        if (auto screen = std::dynamic_pointer_cast<EditCategoriesViewController>(list.lock()))
            screen->createItem(name);
    });
}

StorageDone EditCategoriesFlowCoordinator::create(std::string_view name, const std::monostate&) {
    return actionDelegate_.createCategory(name);
}

void EditCategoriesFlowCoordinator::finished(EditCategoriesViewController& list) {
    // Only the root list ends the flow. The parent drops the flow during the call below, hence
    // keepAlive.
    if (&list != root_.get() || !flowDelegate_) return;
    auto keepAlive = shared_from_this();
    flowDelegate_->editCategoriesFinished(*this);
}

std::optional<int> EditCategoriesFlowCoordinator::subcategoriesCount(const Category& item) {
    return dataSource_.subcategoriesCount(item.id);
}

void EditCategoriesFlowCoordinator::rename(const Category& item) {
    // Taken before askName() pushes, while the attributes screen whose row was chosen is still on
    // top; afterwards this would find the name screen and the cast below would fail.
    std::weak_ptr<ViewController> attributes = navigationController_->topViewController()->weak_from_this();
    askName(item.data.name, [this, attributes, item](const std::string& name) {
        // After a refusal the screen keeps the old name. After success the same id goes back with
        // the new name, and the stored rename stands even if the screen is gone.
        if (!actionDelegate_.renameCategory(item.id, name)) return;
        if (auto screen = std::dynamic_pointer_cast<CategoryAttributesViewController>(attributes.lock()))
            screen->setItem({item.id, {name}});
    });
}

void EditCategoriesFlowCoordinator::showSubcategories(const Category& item) {
    auto screen = std::make_shared<EditSubcategoriesViewController>(
        EditSubcategoriesViewController::Input{item, DeleteConfirmationSubject::thisSubcategory}, mainQueue_,
        localizedText("OthersFlow", "subcategories"));
    screen->dataSource = this;
    screen->delegate = this;
    navigationController_->pushViewController(screen, true);
}

// Subcategories

StorageResult<std::vector<Subcategory>> EditCategoriesFlowCoordinator::list(const Category& predicate) {
    return dataSource_.subcategories(predicate.id);
}

std::optional<int> EditCategoriesFlowCoordinator::recordsCount(const Subcategory& item) {
    return dataSource_.subcategoryRecordsCount(item.id);
}

StorageDone EditCategoriesFlowCoordinator::deleteItem(const Subcategory& item) {
    return actionDelegate_.deleteSubcategory(item.id);
}

void EditCategoriesFlowCoordinator::select(const Subcategory& item) {
    // subcategoriesCount() answers nothing for a subcategory, so this screen has a name row only
    // and showSubcategories() is not reached.
    auto screen = std::make_shared<SubcategoryAttributesViewController>(item);
    screen->dataSource = this;
    screen->delegate = this;
    navigationController_->pushViewController(screen, true);
}

void EditCategoriesFlowCoordinator::addTapped(EditSubcategoriesViewController& requester) {
    std::weak_ptr<ViewController> list = requester.weak_from_this();
    askName(std::nullopt, [list](const std::string& name) {
        if (auto screen = std::dynamic_pointer_cast<EditSubcategoriesViewController>(list.lock()))
            screen->createItem(name);
    });
}

StorageDone EditCategoriesFlowCoordinator::create(std::string_view name, const Category& predicate) {
    return actionDelegate_.createSubcategory(name, predicate.id);
}

void EditCategoriesFlowCoordinator::rename(const Subcategory& item) {
    std::weak_ptr<ViewController> attributes = navigationController_->topViewController()->weak_from_this();
    // The item is captured by value: the reference belongs to the attributes screen, whose own
    // copy setItem() replaces.
    askName(item.data.name, [this, attributes, item](const std::string& name) {
        if (!actionDelegate_.renameSubcategory(item.id, name)) return;
        if (auto screen = std::dynamic_pointer_cast<SubcategoryAttributesViewController>(attributes.lock()))
            screen->setItem({item.id, {name}});
    });
}

}  // namespace purso

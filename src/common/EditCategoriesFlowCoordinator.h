#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/EditCategoriesFlow.h"
#include "common/GenericCategoryAttributesViewController.h"
#include "common/GenericEditCategoriesViewController.h"
#include "common/NameScreen.h"
#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"

namespace purso {

// Maintains categories and subcategories: the category list (pushed with the tab bar hidden),
// a category's attributes, its subcategory list and a subcategory's attributes; the name screen
// for adding and renaming. Ends when the category list leaves the stack. Refusals of the store
// (a taken name, a missing object) are not shown: the lists reload with the unchanged data.
class EditCategoriesFlowCoordinator final : public BaseCoordinator,
                                            public EditCategoriesViewController::DataSource,
                                            public EditCategoriesViewController::Delegate,
                                            public EditSubcategoriesViewController::DataSource,
                                            public EditSubcategoriesViewController::Delegate,
                                            public CategoryAttributesViewController::DataSource,
                                            public CategoryAttributesViewController::Delegate,
                                            public SubcategoryAttributesViewController::DataSource,
                                            public SubcategoryAttributesViewController::Delegate,
                                            public NameScreen::Delegate {
public:
    EditCategoriesFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                  EditCategoriesFlow::DataSource& dataSource,
                                  EditCategoriesFlow::ActionDelegate& actionDelegate,
                                  EditCategoriesFlow::Delegate* flowDelegate,
                                  std::shared_ptr<MainQueue> mainQueue);
    ~EditCategoriesFlowCoordinator() override;

    void start() override;

    // Categories
    StorageResult<std::vector<Category>> list(const std::monostate& predicate) override;
    std::optional<int> recordsCount(const Category& item) override;
    StorageDone deleteItem(const Category& item) override;
    void select(const Category& item) override;
    void addTapped(EditCategoriesViewController& requester) override;
    StorageDone create(std::string_view name, const std::monostate& predicate) override;
    void finished(EditCategoriesViewController& list) override;
    std::optional<int> subcategoriesCount(const Category& item) override;
    void rename(const Category& item) override;
    void showSubcategories(const Category& item) override;

    // Subcategories
    StorageResult<std::vector<Subcategory>> list(const Category& predicate) override;
    std::optional<int> recordsCount(const Subcategory& item) override;
    StorageDone deleteItem(const Subcategory& item) override;
    void select(const Subcategory& item) override;
    void addTapped(EditSubcategoriesViewController& requester) override;
    StorageDone create(std::string_view name, const Category& predicate) override;
    void finished(EditSubcategoriesViewController&) override {}
    std::optional<int> subcategoriesCount(const Subcategory&) override { return std::nullopt; }
    void rename(const Subcategory& item) override;
    void showSubcategories(const Subcategory&) override {}

    void didEnterName(const std::string& name) override;

private:
    // Pushes the name screen; `entered` gets the name once the screen has been popped.
    void askName(std::optional<std::string> initial, std::function<void(const std::string&)> entered);

    std::shared_ptr<NavigationController> navigationController_;
    EditCategoriesFlow::DataSource& dataSource_;
    EditCategoriesFlow::ActionDelegate& actionDelegate_;
    EditCategoriesFlow::Delegate* flowDelegate_;
    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<EditCategoriesViewController> root_;
    std::weak_ptr<ViewController> nameScreen_;
    std::function<void(const std::string&)> nameEntered_;
};

}  // namespace purso

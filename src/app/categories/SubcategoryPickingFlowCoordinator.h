#pragma once

#include <memory>

#include "app/categories/GenericCategoryPickingViewController.h"
#include "app/categories/PickingListFlowCoordinator.h"
#include "app/categories/SubcategoryPickingFlow.h"

namespace purso {

// The category picking flow's twin for the subcategories of one category. Its list always ends
// with the no-subcategory row; choosing it reports that no subcategory is wanted.
class SubcategoryPickingFlowCoordinator final : public PickingListFlowCoordinator<SubcategoryPickingViewController> {
public:
    SubcategoryPickingFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                      SubcategoryPickingFlow::Input input,
                                      SubcategoryPickingFlow::DataSource& dataSource,
                                      SubcategoryPickingFlow::ActionDelegate& actionDelegate,
                                      SubcategoryPickingFlow::Delegate& flowDelegate,
                                      std::shared_ptr<MainQueue> mainQueue);

    void start() override;

    // The list's data source
    StorageResult<std::vector<Subcategory>> list(const Category& category) override;
    StorageResult<std::vector<Subcategory>> search(std::string_view text, const Category& category) override;
    bool isNoneItem(const Subcategory& item, const Category& category) override;

    // The list's delegate
    void didPick(const Subcategory& item) override;
    void didPickNone() override;
    StorageDone create(std::string_view name, const Category& category) override;
    std::vector<Subcategory> transform(std::vector<Subcategory> list) override;
    void finished() override;

private:
    SubcategoryPickingFlow::Input input_;
    SubcategoryPickingFlow::DataSource& dataSource_;
    SubcategoryPickingFlow::ActionDelegate& actionDelegate_;
    SubcategoryPickingFlow::Delegate& flowDelegate_;
};

}  // namespace purso

#pragma once

#include <memory>

#include "common/GenericCategoryPickingViewController.h"
#include "common/PickingListFlowCoordinator.h"
#include "common/SubcategoryPickingFlow.h"

namespace purso {

// The rows that stand for a choice rather than a subcategory in the batch filter's list: the
// entries of any subcategory of the category, or only those without one. Never stored; each is
// recognised by its identifier (made from the category's) and its name.
Subcategory anySubcategoryChoice(const Category& category);
Subcategory withoutSubcategoryChoice(const Category& category);

// The category picking flow's twin for the subcategories of one category. Its list always ends
// with the no-subcategory row; choosing it reports that no subcategory is wanted. The batch
// filter's list (purpose batchChangePredicateCategory) ends instead with "Any subcategory", which
// clears the choice like the no-subcategory row, and "Without a subcategory", which reports
// didPickWithoutSubcategory.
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
    bool isBatchFilter() const;

    SubcategoryPickingFlow::Input input_;
    SubcategoryPickingFlow::DataSource& dataSource_;
    SubcategoryPickingFlow::ActionDelegate& actionDelegate_;
    SubcategoryPickingFlow::Delegate& flowDelegate_;
};

}  // namespace purso

#pragma once

#include <memory>

#include "common/CategoryPickingFlow.h"
#include "common/GenericCategoryPickingViewController.h"
#include "common/PickingListFlowCoordinator.h"

namespace purso {

// Pushes the category picking list (the tab bar hidden) and reports the pick, or the list's
// departure without one, to its parent. The add button pushes the name screen; the entered name
// goes back to the list that asked (PickingListFlowCoordinator).
class CategoryPickingFlowCoordinator final : public PickingListFlowCoordinator<CategoryPickingViewController> {
public:
    CategoryPickingFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                   CategoryPickingFlow::Input input,
                                   CategoryPickingFlow::DataSource& dataSource,
                                   CategoryPickingFlow::ActionDelegate& actionDelegate,
                                   CategoryPickingFlow::Delegate& flowDelegate,
                                   std::shared_ptr<MainQueue> mainQueue);

    void start() override;

    // The list's data source
    StorageResult<std::vector<Category>> list(const std::monostate& predicate) override;
    StorageResult<std::vector<Category>> search(std::string_view text,
                                                const std::monostate& predicate) override;
    bool isNoneItem(const Category& item, const std::monostate& predicate) override;

    // The list's delegate
    void didPick(const Category& item) override;
    void didPickNone() override {}
    StorageDone create(std::string_view name, const std::monostate& predicate) override;
    std::vector<Category> transform(std::vector<Category> list) override { return list; }
    void finished() override;

private:
    CategoryPickingFlow::Input input_;
    CategoryPickingFlow::DataSource& dataSource_;
    CategoryPickingFlow::ActionDelegate& actionDelegate_;
    CategoryPickingFlow::Delegate& flowDelegate_;
};

}  // namespace purso

#pragma once

#include <memory>

#include "app/BaseCoordinator.h"
#include "app/CategoryPickingFlow.h"
#include "app/GenericCategoryPickingViewController.h"
#include "app/NameScreen.h"
#include "app/NavigationController.h"

namespace purso {

// Pushes the category picking list (the tab bar hidden) and reports the pick, or the list's
// departure without one, to its parent. The add button pushes the name screen; the entered name
// goes back to the list that asked.
class CategoryPickingFlowCoordinator final : public BaseCoordinator,
                                             public CategoryPickingViewController::DataSource,
                                             public CategoryPickingViewController::Delegate,
                                             public NameScreen::Delegate {
public:
    CategoryPickingFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                   CategoryPickingFlow::Input input,
                                   CategoryPickingFlow::DataSource& dataSource,
                                   CategoryPickingFlow::ActionDelegate& actionDelegate,
                                   CategoryPickingFlow::Delegate& flowDelegate,
                                   std::shared_ptr<MainQueue> mainQueue);
    ~CategoryPickingFlowCoordinator() override;

    void start() override;
    CategoryPickingViewController* screen() const { return screen_.get(); }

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
    void addTapped(CategoryPickingViewController& requester) override;
    void finished() override;

    void didEnterName(const std::string& name) override;

private:
    std::shared_ptr<NavigationController> navigationController_;
    CategoryPickingFlow::Input input_;
    CategoryPickingFlow::DataSource& dataSource_;
    CategoryPickingFlow::ActionDelegate& actionDelegate_;
    CategoryPickingFlow::Delegate& flowDelegate_;
    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<CategoryPickingViewController> screen_;
    std::shared_ptr<ViewController> nameScreen_;
};

}  // namespace purso

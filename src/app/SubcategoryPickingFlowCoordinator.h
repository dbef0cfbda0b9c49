#pragma once

#include <memory>

#include "app/BaseCoordinator.h"
#include "app/GenericCategoryPickingViewController.h"
#include "app/NameScreen.h"
#include "app/NavigationController.h"
#include "app/SubcategoryPickingFlow.h"

namespace purso {

// The category picking flow's twin for the subcategories of one category. Its list always ends
// with the no-subcategory row; choosing it reports that no subcategory is wanted.
class SubcategoryPickingFlowCoordinator final : public BaseCoordinator,
                                                public SubcategoryPickingViewController::DataSource,
                                                public SubcategoryPickingViewController::Delegate,
                                                public NameScreen::Delegate {
public:
    SubcategoryPickingFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                      SubcategoryPickingFlow::Input input,
                                      SubcategoryPickingFlow::DataSource& dataSource,
                                      SubcategoryPickingFlow::ActionDelegate& actionDelegate,
                                      SubcategoryPickingFlow::Delegate& flowDelegate,
                                      std::shared_ptr<MainQueue> mainQueue);
    ~SubcategoryPickingFlowCoordinator() override;

    void start() override;
    SubcategoryPickingViewController* screen() const { return screen_.get(); }

    // The list's data source
    StorageResult<std::vector<Subcategory>> list(const Category& category) override;
    StorageResult<std::vector<Subcategory>> search(std::string_view text, const Category& category) override;
    bool isNoneItem(const Subcategory& item, const Category& category) override;

    // The list's delegate
    void didPick(const Subcategory& item) override;
    void didPickNone() override;
    StorageDone create(std::string_view name, const Category& category) override;
    std::vector<Subcategory> transform(std::vector<Subcategory> list) override;
    void addTapped(SubcategoryPickingViewController& requester) override;
    void finished() override;

    void didEnterName(const std::string& name) override;

private:
    std::shared_ptr<NavigationController> navigationController_;
    SubcategoryPickingFlow::Input input_;
    SubcategoryPickingFlow::DataSource& dataSource_;
    SubcategoryPickingFlow::ActionDelegate& actionDelegate_;
    SubcategoryPickingFlow::Delegate& flowDelegate_;
    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<SubcategoryPickingViewController> screen_;
    std::shared_ptr<ViewController> nameScreen_;
};

}  // namespace purso

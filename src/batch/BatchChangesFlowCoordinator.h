#pragma once

#include <memory>

#include "batch/BatchChangesFlow.h"
#include "batch/BatchRecordListViewController.h"
#include "common/PresentationServices.h"
#include "entry/screens/RecordFlowDelegate.h"
#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"

namespace purso {

class BatchChangesViewController;

// Pushes the batch changes screen (the tab bar hidden) on the stack it is given and opens what
// its rows ask for: the category and subcategory pickers (for the entries taken or for where they
// go), the note screen, the period choice for the batch changes, the list of the entries taken
// and, from it, the entry screen for an edit. Each answer goes to the batch screen and everything
// over it is popped; the screen finds its entries again as it reappears. The flow ends when the
// batch screen leaves the stack; the parent hears it through flowDelegate.
class BatchChangesFlowCoordinator final : public BaseCoordinator,
                                          public BatchChangesScreen::Delegate,
                                          public CategoryPickingFlow::Delegate,
                                          public SubcategoryPickingFlow::Delegate,
                                          public NoteScreen::Delegate,
                                          public PeriodPredicateFlow::Delegate,
                                          public RecordFlow::Delegate,
                                          public BatchRecordListViewController::Delegate {
public:
    BatchChangesFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                BatchChangesFlow::DataSource& dataSource,
                                BatchChangesFlow::ActionDelegate& actionDelegate, PresentationServices services);
    ~BatchChangesFlowCoordinator() override;

    // The parent flow; until one is given, the end of the flow is told nobody.
    BatchChangesFlow::Delegate* flowDelegate = nullptr;  // not owned

    const std::shared_ptr<NavigationController>& navigationController() const { return navigationController_; }
    const std::shared_ptr<BatchChangesViewController>& screen() const { return screen_; }

    void start() override;

    // The batch screen
    void showRecords(const BatchFetchPredicate& predicate) override;
    void chooseCategory(const std::optional<Category>& current, bool forChange) override;
    void chooseSubcategory(const Category& category, const std::optional<Subcategory>& current,
                           bool forChange) override;
    void enterNote(const std::optional<std::string>& current) override;
    void choosePeriod() override;
    void batchChangesScreenDidLeave() override;

    // The answers
    void didPickCategory(const Category& category, CategoryPickingFlow::Purpose purpose, Coordinator& flow) override;
    void categoryPickingFinished(Coordinator& flow) override;
    void didPickSubcategory(const std::optional<Subcategory>& subcategory, CategoryPickingFlow::Purpose purpose,
                            Coordinator& flow) override;
    void didPickWithoutSubcategory(CategoryPickingFlow::Purpose purpose, Coordinator& flow) override;
    void subcategoryPickingFinished(Coordinator& flow) override;
    void noteEntered(const std::optional<std::string>& note) override;
    void didChoosePeriodType(const PeriodType& value, Purpose purpose, Coordinator& flow) override;
    void periodPredicateFlowFinished(Coordinator& flow) override;

    // The list of the entries taken, and an entry edited from it
    void didSelectRecord(const Record& record) override;
    void didStoreRecord(Coordinator& flow) override;
    void recordFlowDidLeave(Coordinator& flow) override;

private:
    // Pops everything over `screen` when it is still on the stack, else over the batch screen.
    void backTo(const std::shared_ptr<ViewController>& screen);

    std::shared_ptr<NavigationController> navigationController_;
    BatchChangesFlow::DataSource& dataSource_;
    BatchChangesFlow::ActionDelegate& actionDelegate_;
    PresentationServices services_;
    // Held until the flow ends, so that the screen's departure from the stack is still heard when
    // nothing else holds it.
    std::shared_ptr<BatchChangesViewController> screen_;
    std::weak_ptr<ViewController> noteScreen_;
    std::weak_ptr<BatchRecordListViewController> listScreen_;
    // The screen on top when the period choice began: a chosen period returns to it.
    std::weak_ptr<ViewController> periodReturn_;
    bool ended_ = false;
};

}  // namespace purso

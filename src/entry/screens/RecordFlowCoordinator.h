#pragma once

#include <memory>

#include "common/PresentationServices.h"
#include "entry/screens/RecordFlow.h"
#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"

namespace purso {

class RecordViewController;

// Runs the entry screen: as the root of its stack for a new entry, pushed for an edit. Opens the
// category and subcategory pickers as child flows and pushes the note and date screens; each
// answer goes to the entry screen, then the picker's screen is popped (and its flow dropped).
// Tells its flow delegate (absent on the new-entry tab) when an entry was stored.
class RecordFlowCoordinator final : public BaseCoordinator,
                                    public RecordScreen::Delegate,
                                    public CategoryPickingFlow::Delegate,
                                    public SubcategoryPickingFlow::Delegate,
                                    public NoteScreen::Delegate,
                                    public DatePickerScreen::Delegate {
public:
    RecordFlowCoordinator(std::shared_ptr<NavigationController> navigationController, RecordFlow::Input input,
                          RecordFlow::DataSource& dataSource, RecordFlow::ActionDelegate& actionDelegate,
                          RecordFlow::Delegate* flowDelegate, PresentationServices services);
    ~RecordFlowCoordinator() override;

    void start() override;

    // Nothing before start and after the screen has gone.
    std::shared_ptr<RecordViewController> screen() const { return screen_.lock(); }
    const std::shared_ptr<NavigationController>& navigationController() const {
        return navigationController_;
    }

    void showCategoryPicking(const std::optional<Category>& selected) override;
    void showSubcategoryPicking(const Category& category,
                                const std::optional<Subcategory>& selected) override;
    void showNote(const std::optional<std::string>& note) override;
    void showDatePicker(TimeStamp date) override;
    void didStoreRecord() override;
    void didLeaveEdit() override;

    void didPickCategory(const Category& category, CategoryPickingFlow::Purpose purpose,
                         Coordinator& flow) override;
    void categoryPickingFinished(Coordinator& flow) override;
    void didPickSubcategory(const std::optional<Subcategory>& subcategory,
                            CategoryPickingFlow::Purpose purpose, Coordinator& flow) override;
    void subcategoryPickingFinished(Coordinator& flow) override;
    void noteEntered(const std::optional<std::string>& note) override;
    void didPickDate(TimeStamp date, DateType type) override;

private:
    // Back to the entry screen after an answer, closing whatever is over it.
    void closePicker();

    std::shared_ptr<NavigationController> navigationController_;
    RecordFlow::Input input_;
    RecordFlow::DataSource& dataSource_;
    RecordFlow::ActionDelegate& actionDelegate_;
    RecordFlow::Delegate* flowDelegate_;
    PresentationServices services_;
    // The stack owns the screens; the flow only refers to them.
    std::weak_ptr<RecordViewController> screen_;
    std::weak_ptr<ViewController> noteScreen_;
    std::weak_ptr<ViewController> dateScreen_;
};

}  // namespace purso

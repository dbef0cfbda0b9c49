#pragma once

#include <memory>

#include "common/PresentationServices.h"
#include "entry/screens/RecordEditFlowFactory.h"
#include "entry/screens/RecordFlowDelegate.h"
#include "journal/JournalFlow.h"
#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"

namespace purso {

class JournalViewController;

// The journal tab: the journal screen at the root, month and day screens pushed on choice, and
// the entry flow for editing a chosen entry as a child on the same stack.
class JournalFlowCoordinator final : public BaseCoordinator,
                                     public JournalScreen::Delegate,
                                     public MonthScreen::Delegate,
                                     public DayScreen::Delegate,
                                     public RecordFlow::Delegate {
public:
    JournalFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                           JournalFlow::DataSource& dataSource, JournalFlow::ActionDelegate& actionDelegate,
                           PresentationServices services);

    // Until one is given, choosing an entry opens nothing.
    RecordEditFlowFactory recordEditFlowFactory;

    const std::shared_ptr<NavigationController>& navigationController() const { return navigationController_; }

    void start() override;

    void didSelectMonth(const Month& month) override;
    void didSelectDay(const Day& day) override;
    void didSelectRecord(const Record& record) override;
    void didStoreRecord(Coordinator& flow) override;
    void recordFlowDidLeave(Coordinator& flow) override;

private:
    std::shared_ptr<NavigationController> navigationController_;
    JournalFlow::DataSource& dataSource_;
    JournalFlow::ActionDelegate& actionDelegate_;
    PresentationServices services_;
};

}  // namespace purso

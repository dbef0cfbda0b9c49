/*
 * Builds the journal, month and day screens and puts them on one navigation stack. Each screen
 * gets raw pointers to the data source, the action delegate and this coordinator, so all three
 * must outlive it. A choice made on a screen comes back as a delegate call that pushes the next
 * one or starts an edit flow, which stays a child until it reports leaving or storing.
 */
#include "journal/JournalFlowCoordinator.h"

#include "journal/DayViewController.h"
#include "journal/JournalViewController.h"
#include "journal/MonthViewController.h"

namespace purso {

JournalFlowCoordinator::JournalFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                               JournalFlow::DataSource& dataSource,
                                               JournalFlow::ActionDelegate& actionDelegate, PresentationServices services)
    : navigationController_(std::move(navigationController)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      services_(std::move(services)) {}

void JournalFlowCoordinator::start() {
    auto journal = std::make_shared<JournalViewController>(services_.amountFormatter, services_.periodFormatter);
    journal->dataSource = &dataSource_;
    journal->delegate = this;
    journal->actionDelegate = &actionDelegate_;
    navigationController_->setPrefersLargeTitles(true);
    navigationController_->setViewControllers({journal}, false);
}

void JournalFlowCoordinator::didSelectMonth(const Month& month) {
    auto screen = std::make_shared<MonthViewController>(month, services_.periodFormatter);
    screen->dataSource = &dataSource_;
    screen->delegate = this;
    screen->actionDelegate = &actionDelegate_;
    navigationController_->pushViewController(screen, true);
}

void JournalFlowCoordinator::didSelectDay(const Day& day) {
    auto screen = std::make_shared<DayViewController>(day, services_.amountFormatter, services_.periodFormatter);
    screen->dataSource = &dataSource_;
    screen->delegate = this;
    screen->actionDelegate = &actionDelegate_;
    navigationController_->pushViewController(screen, true);
}

void JournalFlowCoordinator::didSelectRecord(const Record& record) {
    if (!recordEditFlowFactory) return;
    auto flow = recordEditFlowFactory(record, navigationController_, *this);
    if (!flow) return;
    // Held as a child before it starts: the local pointer goes when this method returns, and a
    // flow that ends inside start() can already be removed.
    addChild(flow);
    flow->start();
}

void JournalFlowCoordinator::recordFlowDidLeave(Coordinator& flow) {
    // Keeps this coordinator alive to the end of the call, whatever the removal releases. The
    // navigation stack is left as it is.
    auto keepAlive = shared_from_this();
    removeChild(flow);
}

void JournalFlowCoordinator::didStoreRecord(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    // Popped while the flow is still held as a child, so the reference is good for the removal.
    navigationController_->popViewController(true);
    removeChild(flow);
}

}  // namespace purso

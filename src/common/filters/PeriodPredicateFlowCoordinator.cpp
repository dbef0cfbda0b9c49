/*
 * Leads the user through the period list, the custom interval screen and the date screen, and
 * reports one outcome to the parent. It stands between the first two screens and the flow's data
 * source, adding the purpose to their reads and writes. A picked date goes back to the custom
 * screen through a weak reference, and a choice from either screen ends in chosen. chosen and
 * periodListDidLeave share ended_, so whichever comes first silences the other.
 */
#include "common/filters/PeriodPredicateFlowCoordinator.h"

#include "common/DatePickerViewController.h"
#include "common/filters/CustomPeriodViewController.h"
#include "common/filters/PeriodPredicateViewController.h"

namespace purso {

PeriodPredicateFlowCoordinator::PeriodPredicateFlowCoordinator(
    std::shared_ptr<NavigationController> navigationController, PeriodPredicateFlow::Input input,
    PeriodPredicateFlow::DataSource& dataSource, PeriodPredicateFlow::Delegate& flowDelegate,
    PresentationServices services)
    : navigationController_(std::move(navigationController)),
      input_(input),
      dataSource_(dataSource),
      flowDelegate_(flowDelegate),
      services_(std::move(services)) {}

PeriodPredicateFlowCoordinator::~PeriodPredicateFlowCoordinator() {
    // Screens the front end still holds must not reach a flow that is gone.
    if (list_) {
        list_->dataSource = nullptr;
        list_->delegate = nullptr;
    }
    // Held weakly, so this screen and the date screen may already be gone.
    if (auto custom = itemInputDelegate_.lock()) {
        custom->dataSource = nullptr;
        custom->delegate = nullptr;
    }
    if (auto date = std::dynamic_pointer_cast<DatePickerViewController>(dateScreen_.lock()))
        date->delegate = nullptr;
}

void PeriodPredicateFlowCoordinator::start() {
    auto list =
        std::make_shared<PeriodPredicateViewController>(services_.periodFormatter, services_.mainQueue);
    list->dataSource = this;
    list->delegate = this;
    // Copied before the push below moves the local pointer away.
    list_ = list;
    navigationController_->pushViewController(std::move(list), true);
}

PeriodType PeriodPredicateFlowCoordinator::storedPeriodType() const {
    return dataSource_.storedPeriodType(input_.purpose);
}

void PeriodPredicateFlowCoordinator::storePeriodType(const PeriodType& value) {
    dataSource_.storePeriodType(value, input_.purpose);
}

void PeriodPredicateFlowCoordinator::didSelectPeriodType(const PeriodType& value) {
    chosen(value);
}

void PeriodPredicateFlowCoordinator::didSelectCustomPeriod() {
    auto custom = std::make_shared<CustomPeriodViewController>(services_.periodFormatter);
    custom->dataSource = this;
    custom->delegate = this;
    itemInputDelegate_ = custom;
    navigationController_->pushViewController(custom, true);
}

void PeriodPredicateFlowCoordinator::periodListDidLeave() {
    if (ended_) return;
    ended_ = true;
    // The parent drops the flow in answer to this call, so the flow holds itself until the call
    // returns.
    auto keepAlive = shared_from_this();
    flowDelegate_.periodPredicateFlowFinished(*this);
}

void PeriodPredicateFlowCoordinator::showDatePicker(CustomPeriodScreen::Item item,
                                                    std::optional<TimeStamp> date) {
    const auto type =
        item == CustomPeriodScreen::Item::start ? DateType::customPeriodStart : DateType::customPeriodEnd;
    auto screen = std::make_shared<DatePickerViewController>(type, date, &dataSource_, services_.dateService);
    screen->delegate = this;
    dateScreen_ = screen;
    navigationController_->pushViewController(screen, true);
}

void PeriodPredicateFlowCoordinator::didChooseCustomPeriod(const Interval& interval) {
    chosen(PeriodType::custom(interval));
}

void PeriodPredicateFlowCoordinator::didPickDate(TimeStamp date, DateType type) {
    auto custom = itemInputDelegate_.lock();
    // Without the custom screen there is no row left to take the date, and the answer is dropped.
    if (!custom) return;
    // The date is written before the pop, so the custom screen already has it when it is
    // uncovered. Any type but customPeriodStart fills the end row.
    custom->setDate(
        type == DateType::customPeriodStart ? CustomPeriodScreen::Item::start : CustomPeriodScreen::Item::end,
        date);
    navigationController_->popToViewController(*custom, true);
    dateScreen_.reset();
}

// Stores nothing itself, since the reporting screen has already done so. ended_ is set before the
// parent is told: when the parent then goes back and the list leaves the stack, periodListDidLeave
// returns early instead of reporting a flow left without a choice.
void PeriodPredicateFlowCoordinator::chosen(const PeriodType& value) {
    if (ended_) return;
    ended_ = true;
    auto keepAlive = shared_from_this();
    flowDelegate_.didChoosePeriodType(value, input_.purpose, *this);
}

}  // namespace purso

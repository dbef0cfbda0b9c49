#pragma once

#include <memory>

#include "common/PresentationServices.h"
#include "common/filters/CustomPeriodScreen.h"
#include "common/filters/PeriodPredicateFlow.h"
#include "common/filters/PeriodPredicateScreen.h"
#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"

namespace purso {

class CustomPeriodViewController;
class PeriodPredicateViewController;

// Pushes the period list of its purpose (the tab bar hidden), the custom interval screen from
// its custom row, and the date screen from the custom screen's rows; a picked date goes to the
// custom screen and the date screen is popped. A choice from either screen is stored under the
// purpose and reported to the parent; the list's departure without a choice ends the flow. The
// parent hears one of the two, once.
class PeriodPredicateFlowCoordinator final : public BaseCoordinator,
                                             public PeriodPredicateScreen::DataSource,
                                             public PeriodPredicateScreen::Delegate,
                                             public CustomPeriodScreen::Delegate,
                                             public DatePickerScreen::Delegate {
public:
    PeriodPredicateFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                   PeriodPredicateFlow::Input input,
                                   PeriodPredicateFlow::DataSource& dataSource,
                                   PeriodPredicateFlow::Delegate& flowDelegate,
                                   PresentationServices services);
    ~PeriodPredicateFlowCoordinator() override;

    void start() override;

    const PeriodPredicateFlow::Input& input() const { return input_; }

    // The screens' data source: the period type of this flow's purpose.
    PeriodType storedPeriodType() const override;
    void storePeriodType(const PeriodType& value) override;

    void didSelectPeriodType(const PeriodType& value) override;
    void didSelectCustomPeriod() override;
    void periodListDidLeave() override;

    void showDatePicker(CustomPeriodScreen::Item item, std::optional<TimeStamp> date) override;
    void didChooseCustomPeriod(const Interval& interval) override;

    void didPickDate(TimeStamp date, DateType type) override;

private:
    void chosen(const PeriodType& value);

    std::shared_ptr<NavigationController> navigationController_;
    PeriodPredicateFlow::Input input_;
    PeriodPredicateFlow::DataSource& dataSource_;
    PeriodPredicateFlow::Delegate& flowDelegate_;
    PresentationServices services_;
    // Held until the flow ends, so that the list's departure from the stack is still heard when
    // nothing else holds it; the other screens belong to the stack.
    std::shared_ptr<PeriodPredicateViewController> list_;
    // The custom interval screen while it is open: the date screen's answers go to it.
    std::weak_ptr<CustomPeriodViewController> itemInputDelegate_;
    std::weak_ptr<ViewController> dateScreen_;
    // A choice or the end was reported; the parent hears nothing more.
    bool ended_ = false;
};

}  // namespace purso

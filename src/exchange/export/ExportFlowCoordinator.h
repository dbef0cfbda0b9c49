#pragma once

#include <memory>

#include "common/PresentationServices.h"
#include "common/filters/CategoryPredicateScreen.h"
#include "common/filters/PeriodPredicateFlow.h"
#include "exchange/export/ExportFlow.h"
#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"

namespace purso {

class ExportViewController;

// Pushes the export screen (the tab bar hidden) on the stack it is given; from it, the period
// choice flow and the category filter screen for the export. A chosen period or the filter's
// done button goes back to the export screen, which reads the stored choice as it appears. The
// flow ends when the export screen leaves the stack; the parent hears it through flowDelegate.
class ExportFlowCoordinator final : public BaseCoordinator,
                                    public ExportScreen::Delegate,
                                    public CategoryPredicateScreen::Delegate,
                                    public PeriodPredicateFlow::Delegate {
public:
    ExportFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                          ExportFlow::DataSource& dataSource, ExportFlow::ActionDelegate& actionDelegate,
                          PresentationServices services);
    ~ExportFlowCoordinator() override;

    // The parent flow; until one is given, the end of the flow is told nobody.
    ExportFlow::Delegate* flowDelegate = nullptr;  // not owned

    const std::shared_ptr<NavigationController>& navigationController() const { return navigationController_; }
    const std::shared_ptr<ExportViewController>& exportScreen() const { return exportScreen_; }

    void start() override;

    // The export screen
    void periodRowChosen() override;
    void categoriesRowChosen() override;
    void exportScreenDidLeave() override;

    // The choices
    void categoryNamesChosen(const std::optional<std::vector<std::string>>& names,
                             CategoryPredicateScreen::Purpose purpose) override;
    void categoryPredicateDone() override;
    void didChoosePeriodType(const PeriodType& value, Purpose purpose, Coordinator& flow) override;
    void periodPredicateFlowFinished(Coordinator& flow) override;

private:
    // Pops everything over the export screen.
    void backToExportScreen();

    std::shared_ptr<NavigationController> navigationController_;
    ExportFlow::DataSource& dataSource_;
    ExportFlow::ActionDelegate& actionDelegate_;
    PresentationServices services_;
    // Held until the flow ends, so that the screen's departure from the stack is still heard when
    // nothing else holds it.
    std::shared_ptr<ExportViewController> exportScreen_;
    std::weak_ptr<ViewController> categoryScreen_;
    bool ended_ = false;
};

}  // namespace purso

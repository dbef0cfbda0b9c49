#pragma once

#include <array>
#include <functional>
#include <memory>

#include "kit/BaseCoordinator.h"
#include "kit/NavigationController.h"
#include "onboarding/OnboardingFlow.h"
#include "others/OthersFlow.h"
#include "others/OthersScreen.h"
#include "settings/AppRater.h"

namespace purso {

class MainQueue;
class OthersViewController;

// The others tab: the menu as the stack's root, and what its rows open. The category editing
// flow and the password setting screen (which presents the PIN screens itself) are opened here;
// the batch changes, backup, export and settings come from the flow makers, and the
// introduction pages from the onboarding maker, presented over the stack and dismissed when
// they end. The rating row opens the page where a review is written.
class OthersFlowCoordinator final : public BaseCoordinator,
                                    public OthersScreen::Delegate,
                                    public EditCategoriesFlow::Delegate,
                                    public OnboardingFlow::Delegate {
public:
    using OnboardingMaker = std::function<std::shared_ptr<Coordinator>(OnboardingFlow::Input input,
                                                                       OnboardingFlow::Delegate& delegate)>;

    // The rows' flows that are made elsewhere. An empty maker leaves its row without effect.
    struct Flows {
        OthersFlow::FlowMaker batchChanges;
        OthersFlow::FlowMaker backups;
        OthersFlow::FlowMaker export_;
        OthersFlow::FlowMaker additionalSettings;
        OnboardingMaker onboarding;
        OthersFlow::FlowMaker history;
    };

    // A maker for a row that only pushes a screen: its flow pushes what
    // `makeScreen` makes and ends at once. Nothing made pushes nothing.
    static OthersFlow::FlowMaker pushingScreen(std::function<std::shared_ptr<ViewController>()> makeScreen);

    // `appRater` may be nothing: the rating row then does nothing.
    OthersFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                          OthersFlow::DataSource& dataSource, OthersFlow::ActionDelegate& actionDelegate,
                          AppRater* appRater, std::shared_ptr<MainQueue> mainQueue,
                          OthersScreen::Services screenServices, Flows flows);
    ~OthersFlowCoordinator() override;

    const std::shared_ptr<NavigationController>& navigationController() const {
        return navigationController_;
    }
    OthersViewController* menu() const { return menu_.get(); }

    void start() override;

    void othersItemChosen(OthersItem item) override;
    void editCategoriesFinished(Coordinator& flow) override;
    void onboardingFinished(Coordinator& flow) override;

private:
    void startRowFlow(OthersItem item, const OthersFlow::FlowMaker& maker);
    void pushPasswordSetting();
    void showOnboarding();

    std::shared_ptr<NavigationController> navigationController_;
    OthersFlow::DataSource& dataSource_;
    OthersFlow::ActionDelegate& actionDelegate_;
    AppRater* appRater_;
    std::shared_ptr<MainQueue> mainQueue_;
    OthersScreen::Services screenServices_;
    Flows flows_;
    std::shared_ptr<OthersViewController> menu_;
    // The flow each row made last, while it runs (by the row's place in the menu's order).
    std::array<std::weak_ptr<Coordinator>, 13> rowFlows_;
    // The introduction pages while they are presented.
    std::weak_ptr<ViewController> onboardingPages_;
};

}  // namespace purso

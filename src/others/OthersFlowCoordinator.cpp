/*
 * Puts the others menu on the navigation stack and answers its chosen rows by starting child
 * flows, pushing the password screen, presenting the introduction or opening the review page. Row
 * flows pass through startRowFlow, which keeps them as children and remembers them weakly by item;
 * they are released when they report their end or when their row is chosen again. The introduction
 * is tracked apart, through a weak reference to its pages. The coordinator has to be owned by a
 * shared_ptr, because its methods call shared_from_this.
 */
#include "others/OthersFlowCoordinator.h"

#include "common/EditCategoriesFlowCoordinator.h"
#include "others/OthersViewController.h"
#include "protection/screens/PasswordSettingViewController.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {

// A row's flow that is one pushed screen: the screen answers its own data source and delegate,
// so the flow has nothing left to do once it is pushed.
class ScreenPushingFlow final : public BaseCoordinator {
public:
    ScreenPushingFlow(std::shared_ptr<NavigationController> stack,
                      std::function<std::shared_ptr<ViewController>()> makeScreen,
                      OthersFlow::FlowFinished finished)
        : stack_(std::move(stack)), makeScreen_(std::move(makeScreen)), finished_(std::move(finished)) {}

    void start() override {
        // The finished callback makes the owner drop this flow while start is still running, so a
        // reference of its own keeps the members valid until the end.
        auto keepAlive = shared_from_this();
        if (auto screen = makeScreen_ ? makeScreen_() : nullptr)
            stack_->pushViewController(std::move(screen), true);
        if (finished_) finished_(*this);
    }

private:
    std::shared_ptr<NavigationController> stack_;
    std::function<std::shared_ptr<ViewController>()> makeScreen_;
    OthersFlow::FlowFinished finished_;
};

// The screen presented over everything else in the containment of `screen`, if any.
ViewController* frontmostPresentation(ViewController& screen) {
    // The search begins at the outermost container, because a presentation may hang on a parent
    // rather than on `screen` itself; from there the chain is followed to its last link.
    ViewController* root = &screen;
    while (root->parent()) root = root->parent();
    ViewController* front = nullptr;
    for (auto* presented = root->presentedViewController(); presented;
         presented = presented->presentedViewController())
        front = presented;
    return front;
}

}  // namespace

OthersFlow::FlowMaker OthersFlowCoordinator::pushingScreen(
    std::function<std::shared_ptr<ViewController>()> makeScreen) {
    return [makeScreen = std::move(makeScreen)](
               std::shared_ptr<NavigationController> stack,
               OthersFlow::FlowFinished finished) -> std::shared_ptr<Coordinator> {
        // `makeScreen` is copied, not moved, because the same maker is called again the next time
        // its row is chosen.
        return std::make_shared<ScreenPushingFlow>(std::move(stack), makeScreen, std::move(finished));
    };
}

OthersFlowCoordinator::OthersFlowCoordinator(std::shared_ptr<NavigationController> navigationController,
                                             OthersFlow::DataSource& dataSource,
                                             OthersFlow::ActionDelegate& actionDelegate, AppRater* appRater,
                                             std::shared_ptr<MainQueue> mainQueue,
                                             OthersScreen::Services screenServices, Flows flows)
    : navigationController_(std::move(navigationController)),
      dataSource_(dataSource),
      actionDelegate_(actionDelegate),
      appRater_(appRater),
      mainQueue_(std::move(mainQueue)),
      screenServices_(std::move(screenServices)),
      flows_(std::move(flows)) {}

OthersFlowCoordinator::~OthersFlowCoordinator() {
    // The stack was handed the menu as well and may keep it longer than this object, so the
    // unowned back pointer is cleared.
    if (menu_) menu_->delegate = nullptr;
}

void OthersFlowCoordinator::start() {
    menu_ = std::make_shared<OthersViewController>(screenServices_);
    menu_->delegate = this;
    navigationController_->setPrefersLargeTitles(true);
    navigationController_->setViewControllers({menu_}, false);
}

void OthersFlowCoordinator::othersItemChosen(OthersItem item) {
    switch (item) {
        case OthersItem::categories: {
            // This flow reports its end through editCategoriesFinished, not through the `finished`
            // callback, so the maker ignores its arguments and returns the flow already made.
            auto flow = std::make_shared<EditCategoriesFlowCoordinator>(navigationController_, dataSource_,
                                                                        actionDelegate_, this, mainQueue_);
            return startRowFlow(item, [flow](auto&&...) { return flow; });
        }
        case OthersItem::batchChanges: return startRowFlow(item, flows_.batchChanges);
        case OthersItem::backups: return startRowFlow(item, flows_.backups);
        case OthersItem::export_: return startRowFlow(item, flows_.export_);
        case OthersItem::additionalSettings: return startRowFlow(item, flows_.additionalSettings);
        case OthersItem::history: return startRowFlow(item, flows_.history);
        case OthersItem::password: return pushPasswordSetting();
        case OthersItem::aboutApp: return showOnboarding();
        case OthersItem::rateApp:
            if (appRater_) appRater_->openWriteReviewPage();
            return;
        case OthersItem::faq:
        case OthersItem::bugReport:
        case OthersItem::feedback:
        case OthersItem::vkGroup: return;  // the menu's own
    }
}

void OthersFlowCoordinator::startRowFlow(OthersItem item, const OthersFlow::FlowMaker& maker) {
    if (!maker) return;
    auto keepAlive = shared_from_this();
    // The slot is the enumeration value: categories uses 0 and history 12, the last of the 13
    // places. A new item needs a larger array.
    auto& slot = rowFlows_[static_cast<std::size_t>(item)];
    // A flow of this row that never said it ended has ended by now: its screens are gone.
    if (auto previous = slot.lock()) removeChild(*previous);
    // The child holds this callback and the coordinator holds the child; a strong reference here
    // would close a cycle that keeps both alive.
    std::weak_ptr<BaseCoordinator> weakSelf = shared_from_this();
    auto flow = maker(navigationController_, [weakSelf](Coordinator& finished) {
        if (auto self = weakSelf.lock()) self->removeChild(finished);
    });
    if (!flow) return;
    slot = flow;
    // Added before it starts, because a flow from pushingScreen ends inside start, and its removal
    // must find it among the children.
    addChild(flow);
    flow->start();
}

void OthersFlowCoordinator::editCategoriesFinished(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    removeChild(flow);
}

void OthersFlowCoordinator::pushPasswordSetting() {
    // No child flow is kept for this screen: it talks directly to the application's objects, which
    // must outlive it. The main queue must not be null here.
    auto screen = std::make_shared<PasswordSettingViewController>(*mainQueue_);
    screen->dataSource = &dataSource_;
    screen->actionDelegate = &actionDelegate_;
    screen->setTitle(localizedText("Settings", "password"));
    navigationController_->pushViewController(std::move(screen), true);
}

void OthersFlowCoordinator::showOnboarding() {
    // While the earlier pages are still alive, choosing the row again does nothing.
    if (!flows_.onboarding || !onboardingPages_.expired()) return;
    auto keepAlive = shared_from_this();
    auto flow = flows_.onboarding(OnboardingFlow::Input{navigationController_}, *this);
    if (!flow) return;
    addChild(flow);
    // The flow does not hand over its pages, so they are found by comparing the frontmost
    // presentation before and after start. If nothing new appeared, no pages are remembered.
    auto* before = frontmostPresentation(*navigationController_);
    flow->start();
    if (auto* pages = frontmostPresentation(*navigationController_); pages && pages != before)
        onboardingPages_ = pages->weak_from_this();
}

void OthersFlowCoordinator::onboardingFinished(Coordinator& flow) {
    auto keepAlive = shared_from_this();
    if (auto pages = onboardingPages_.lock())
        if (auto* presenter = pages->presentingViewController()) presenter->dismiss(true);
    // Cleared at once, since pages that something still holds would otherwise make showOnboarding
    // refuse the next request.
    onboardingPages_.reset();
    removeChild(flow);
}

}  // namespace purso

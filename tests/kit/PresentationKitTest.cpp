#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

#include "kit/BaseCoordinator.h"
#include "kit/CanHandleKeyPresses.h"
#include "kit/CanHandleShake.h"
#include "kit/GenericDataSource.h"
#include "kit/HardwareInputRouting.h"
#include "kit/KitFixture.h"
#include "kit/LockableNavigationController.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/CircularProgressViewController.h"
#include "kit/alerts/ProgressRing.h"
#include "model/TextTrimming.h"
#include "support/ManualMainQueue.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using Log = std::shared_ptr<std::vector<std::string>>;

class KitTest : public ::testing::Test {
protected:
    std::shared_ptr<LoggingScreen> screen(const std::string& name) { return std::make_shared<LoggingScreen>(name, log); }
    std::vector<std::string> take() { return std::exchange(*log, {}); }

    Log log = std::make_shared<std::vector<std::string>>();
    Window window;
};

TEST_F(KitTest, StackDrivesTheLifecycleOfItsTopScreenOnly) {
    auto stack = std::make_shared<NavigationController>(screen("root"));
    window.setRootViewController(stack);
    EXPECT_TRUE(take().empty()) << "nothing appears before the window is shown";

    window.makeKeyAndVisible();
    EXPECT_THAT(take(), ElementsAre("root.load", "root.willAppear", "root.didAppear"));

    auto pushed = screen("pushed");
    stack->pushViewController(pushed, true);
    EXPECT_THAT(take(), ElementsAre("root.willDisappear", "root.didDisappear", "pushed.load", "pushed.willAppear",
                                    "pushed.didAppear"));
    EXPECT_EQ(pushed->parent(), stack.get());
    EXPECT_EQ(pushed->navigationController(), stack.get());

    auto popped = stack->popViewController(true);
    EXPECT_EQ(popped, pushed);
    EXPECT_EQ(pushed->parent(), nullptr);
    EXPECT_THAT(take(), ElementsAre("pushed.willDisappear", "pushed.didDisappear", "root.willAppear", "root.didAppear"))
        << "a screen loads once";

    EXPECT_EQ(stack->popViewController(true), nullptr) << "the root stays";
    EXPECT_TRUE(take().empty());
}

TEST_F(KitTest, PopToAScreenAndTheTabBarVisibility) {
    auto root = screen("root");
    auto stack = std::make_shared<NavigationController>(root);
    window.setRootViewController(stack);
    window.makeKeyAndVisible();
    auto a = screen("a"), b = screen("b");
    a->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(a, false);
    stack->pushViewController(b, false);
    EXPECT_TRUE(stack->isTabBarHidden()) << "a screen that hides the bar hides it for what is pushed over it";
    take();

    auto popped = stack->popToViewController(*root, true);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{a, b}));
    EXPECT_THAT(take(), ElementsAre("b.willDisappear", "b.didDisappear", "root.willAppear", "root.didAppear"))
        << "the screens under the top never appeared, so they do not disappear";
    EXPECT_FALSE(stack->isTabBarHidden());
    EXPECT_TRUE(stack->popToViewController(*a, true).empty()) << "a screen no longer on the stack";

    root->setHidesBottomBarWhenPushed(true);
    EXPECT_FALSE(stack->isTabBarHidden()) << "the root of a stack keeps the bar";
}

TEST_F(KitTest, TabsShowTheSelectedStackOnly) {
    auto tabs = std::make_shared<TabBarController>();
    auto first = std::make_shared<NavigationController>(screen("first"));
    auto second = std::make_shared<NavigationController>(screen("second"));
    tabs->setViewControllers({first, second});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    EXPECT_THAT(take(), ElementsAre("first.load", "first.willAppear", "first.didAppear"));

    ChangeLog changes;
    tabs->setObserver(changes.observer());
    tabs->setSelectedIndex(1);
    EXPECT_THAT(take(), ElementsAre("first.willDisappear", "first.didDisappear", "second.load", "second.willAppear",
                                    "second.didAppear"));
    EXPECT_EQ(tabs->selectedViewController(), second.get());
    EXPECT_THAT(changes.kinds(), ElementsAre(ScreenChange::Kind::selection));

    for (int ignored : {1, -1, 2}) tabs->setSelectedIndex(ignored);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(second->topViewController()->tabBarController(), tabs.get());
}

TEST_F(KitTest, PresentationGoesToTheRootAndOnlyFullScreenHidesWhatIsUnder) {
    auto tabs = std::make_shared<TabBarController>();
    auto top = screen("top");
    tabs->setViewControllers({std::make_shared<NavigationController>(top)});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    take();

    auto alert = std::make_shared<AlertController>("title", "message");
    top->present(alert, true);
    EXPECT_EQ(tabs->presentedViewController(), alert.get()) << "presented by the root of the containment";
    EXPECT_EQ(alert->presentingViewController(), tabs.get());
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(take().empty()) << "an alert leaves the screen under it on screen";

    auto sheet = screen("sheet");
    top->present(sheet, true);
    EXPECT_EQ(alert->presentedViewController(), sheet.get()) << "over what the root already presents";
    alert->dismiss(false);
    EXPECT_EQ(alert->presentedViewController(), nullptr) << "a presenter dismisses what it presents";
    EXPECT_EQ(tabs->presentedViewController(), alert.get());
    top->present(sheet, true);
    tabs->dismiss(false);
    EXPECT_EQ(tabs->presentedViewController(), nullptr) << "dismissal takes everything above along";
    EXPECT_THAT(take(), ElementsAre("sheet.load", "sheet.willAppear", "sheet.didAppear", "sheet.willDisappear",
                                    "sheet.didDisappear", "sheet.willAppear", "sheet.didAppear", "sheet.willDisappear",
                                    "sheet.didDisappear"));

    auto pages = screen("pages");
    top->present(pages, true);
    EXPECT_THAT(take(), ElementsAre("top.willDisappear", "top.didDisappear", "pages.load", "pages.willAppear",
                                    "pages.didAppear"));
    pages->dismiss(true);
    EXPECT_THAT(take(), ElementsAre("pages.willDisappear", "pages.didDisappear", "top.willAppear", "top.didAppear"))
        << "the screen under a full-screen presentation comes back";
}

TEST_F(KitTest, AlertAnswersOnceAfterItIsDismissed) {
    auto root = screen("root");
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    auto alert = std::make_shared<AlertController>("Title", "Message");
    std::vector<std::string> answers;
    alert->addAction({"OK", AlertAction::Style::default_, [&] {
                          answers.push_back(root->presentedViewController() ? "while shown" : "after dismissal");
                      }});
    alert->addAction({"Cancel", AlertAction::Style::cancel, [&] { answers.push_back("cancel"); }});
    root->present(alert, true);

    alert->tapAction(5);
    EXPECT_TRUE(answers.empty());
    alert->tapAction(0);
    alert->tapAction(1);
    EXPECT_THAT(answers, ElementsAre("after dismissal"));
}

// Enter takes the preferred button and Escape the cancel one; an alert's only button takes both.
TEST_F(KitTest, EnterTakesTheDefaultButtonAndEscapeTheCancelOne) {
    using Style = AlertAction::Style;
    struct Case {
        const char* name;
        std::vector<Style> styles;
        int enter, escape;  // the button each key takes; -1 for none
    };
    const Case cases[] = {
        {"one OK", {Style::default_}, 0, 0},
        {"one OK that cancels", {Style::cancel}, 0, 0},
        {"cancel, then delete: Enter deletes nothing", {Style::cancel, Style::destructive}, -1, 0},
        {"cancel, then go on", {Style::cancel, Style::default_}, 1, 0},
        {"go on, then cancel", {Style::default_, Style::cancel}, 0, 1},
        {"two that do not cancel", {Style::default_, Style::destructive}, -1, -1},
        {"three, one cancels", {Style::default_, Style::default_, Style::cancel}, -1, 2},
    };
    for (const auto& c : cases) {
        for (const auto key : {KeyEvent::Key::enter, KeyEvent::Key::escape}) {
            auto root = screen("root");
            window.setRootViewController(root);
            window.makeKeyAndVisible();
            auto alert = std::make_shared<AlertController>("Title", "Message");
            std::vector<int> taps;
            for (std::size_t i = 0; i < c.styles.size(); ++i)
                alert->addAction({"Button", c.styles[i], [&taps, i] { taps.push_back(static_cast<int>(i)); }});
            root->present(alert, false);
            KeyEvent event;
            event.key = key;
            EXPECT_TRUE(alert->pressKey(event)) << c.name << ": the modal alert keeps the key";
            const int expected = key == KeyEvent::Key::enter ? c.enter : c.escape;
            EXPECT_EQ(taps, expected < 0 ? std::vector<int>{} : std::vector<int>{expected})
                << c.name << (key == KeyEvent::Key::enter ? ", Enter" : ", Escape");
            EXPECT_EQ(root->presentedViewController() != nullptr, expected < 0) << c.name;
        }
    }
}

TEST(GenericDataSource, AnswersNothingOutsideItsSections) {
    GenericDataSource<int> source({{"first", {1, 2}}, {std::nullopt, {3}}},
                                  [](int i) {
                                      Cell cell;
                                      cell.title = std::to_string(i);
                                      return cell;
                                  });
    EXPECT_EQ(source.numberOfSections(), 2);
    EXPECT_EQ(source.numberOfRows(0), 2);
    EXPECT_EQ(source.titleForHeader(0), "first");
    EXPECT_EQ(source.titleForHeader(1), std::nullopt);
    EXPECT_EQ(source.cell({1, 0}).title, "3");
    for (IndexPath outside : {IndexPath{0, 2}, IndexPath{2, 0}, IndexPath{-1, 0}, IndexPath{0, -1}}) {
        EXPECT_EQ(source.item(outside), std::nullopt);
        EXPECT_EQ(source.cell(outside), Cell{});
    }
    EXPECT_EQ(source.numberOfRows(7), 0);
    EXPECT_EQ(source.titleForHeader(7), std::nullopt);
}

TEST(ProgressRing, QuarterOfTheSmallerSideLessFiveFromTheTop) {
    const double top = -std::numbers::pi / 2;
    struct Case {
        double width, height, fraction, radius, end;
    } cases[] = {
        {200, 100, 0, 20, top},
        {100, 200, 0.25, 20, 0},
        {100, 100, 1, 20, top + 2 * std::numbers::pi},
        {100, 100, 7, 20, top + 2 * std::numbers::pi},  // held at a full ring
        {100, 100, -1, 20, top},
        {100, 100, std::nan(""), 20, top},
        {10, 10, 0.5, 0, top + std::numbers::pi},  // too small for a ring: radius 0, not negative
    };
    for (const auto& c : cases) {
        const auto ring = ProgressRing::make(c.width, c.height, c.fraction);
        EXPECT_DOUBLE_EQ(ring.radius, c.radius) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(ring.startAngle, top);
        EXPECT_DOUBLE_EQ(ring.endAngle, c.end) << c.fraction;
        EXPECT_DOUBLE_EQ(ring.centerX, c.width / 2);
        EXPECT_DOUBLE_EQ(ring.centerY, c.height / 2);
    }
}

TEST_F(KitTest, OverlayShowsItsMarkForAMomentThenGoes) {
    ManualMainQueue queue;
    auto root = screen("root");
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    auto overlay = CircularProgressViewController::present(*root, queue);
    EXPECT_EQ(root->presentedViewController(), overlay.get());
    EXPECT_EQ(overlay->modalTransitionStyle(), ModalTransitionStyle::crossDissolve);
    EXPECT_EQ(overlay->state(), CircularProgressViewController::State::activity);

    overlay->setProgress(0.4);
    EXPECT_EQ(overlay->state(), CircularProgressViewController::State::progress);
    EXPECT_DOUBLE_EQ(overlay->progress(), 0.4);

    int followUps = 0;
    overlay->finish(false, [&] { ++followUps; });
    overlay->finish(true, [&] { ++followUps; });
    overlay->setProgress(0.9);
    EXPECT_EQ(overlay->state(), CircularProgressViewController::State::failure) << "the first end counts";
    EXPECT_DOUBLE_EQ(overlay->progress(), 0.4);

    queue.advance(CircularProgressViewController::kMarkDuration / 2);
    EXPECT_EQ(root->presentedViewController(), overlay.get()) << "the mark stays a moment";
    EXPECT_EQ(followUps, 0);
    queue.advance(CircularProgressViewController::kMarkDuration);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(followUps, 1) << "the follow-up runs after the dismissal";
}

TEST(BaseCoordinator, RemovingAChildDropsEveryEntryOfItKeepingTheOrder) {
    struct Flow final : BaseCoordinator {
        void start() override {}
    };
    auto parent = std::make_shared<Flow>();
    auto a = std::make_shared<Flow>(), b = std::make_shared<Flow>(), c = std::make_shared<Flow>();
    for (const auto& child : {a, b, a, c}) parent->addChild(child);
    parent->removeChild(*a);
    EXPECT_EQ(parent->childCoordinators(), (std::vector<std::shared_ptr<Coordinator>>{b, c}));
    parent->removeChild(*a);
    EXPECT_EQ(parent->childCoordinators().size(), 2u);
}

// The owner of a lockable stack in a test: the PIN it answers and the unlocks it saw.
struct FakeLockOwner final : LockableFlow::DataSource, LockableFlow::ActionDelegate {
    std::optional<StoredPinCode> pinCodeToUnlock() override { return locked ? pin : std::nullopt; }
    BiometryType availableBiometryType() override { return BiometryType::touchID; }
    BiometryCheck authenticateWithBiometry(BiometryCompletion completion) override {
        completion(biometryResult);
        return {};
    }
    void didUnlock() override {
        ++unlocks;
        locked = false;
    }
    std::optional<StoredPinCode> pin = StoredPinCode{"verifier of 1234", 4};
    bool locked = true;
    int unlocks = 0;
    BiometryCheckResult biometryResult = std::unexpected("no match");
};

TEST_F(KitTest, LockableStackCoversItselfWhileLocked) {
    FakeLockOwner owner;
    auto tabs = std::make_shared<TabBarController>();
    auto plain = std::make_shared<NavigationController>(screen("entry"));
    auto lockable = std::make_shared<LockableNavigationController>(screen("journal"));
    lockable->lockDataSource = &owner;
    lockable->lockActionDelegate = &owner;
    std::vector<std::string> verifiersAsked;
    lockable->unlockScreenFactory = [&](LockableNavigationController& stack, const StoredPinCode& pin,
                                        BiometryType biometry) {
        EXPECT_EQ(&stack, lockable.get());
        EXPECT_EQ(biometry, BiometryType::touchID);
        verifiersAsked.push_back(pin.verifier);
        return std::make_shared<TableViewController>();
    };
    tabs->setViewControllers({plain, lockable});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    EXPECT_EQ(lockable->unlockScreen(), nullptr) << "the plain tab is usable while locked";

    tabs->setSelectedIndex(1);
    ASSERT_NE(lockable->unlockScreen(), nullptr);
    EXPECT_EQ(lockable->presentedViewController(), lockable->unlockScreen()) << "over the stack, not the window";
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_THAT(verifiersAsked, ElementsAre("verifier of 1234"));

    tabs->setSelectedIndex(0);
    tabs->setSelectedIndex(1);
    EXPECT_EQ(verifiersAsked.size(), 1u) << "one unlock screen at a time";

    owner.locked = false;  // the PIN was removed elsewhere
    lockable->unlockScreenWillAppear();
    EXPECT_EQ(lockable->unlockScreen(), nullptr);

    owner.locked = true;
    tabs->setSelectedIndex(0);
    tabs->setSelectedIndex(1);
    ASSERT_NE(lockable->unlockScreen(), nullptr);
    lockable->unlockScreenDidUnlock();
    EXPECT_EQ(owner.unlocks, 1);
    EXPECT_EQ(lockable->unlockScreen(), nullptr);
    tabs->setSelectedIndex(0);
    tabs->setSelectedIndex(1);
    EXPECT_EQ(lockable->unlockScreen(), nullptr) << "stays away until locked again";
}

// A locked stack's screens never come on screen: not at its first appearance, not pushed while
// locked, not over a lock that comes while they are shown, and not without an unlock screen.
TEST_F(KitTest, ALockedStackWithholdsItsScreensUntilItIsUnlocked) {
    FakeLockOwner owner;
    auto tabs = std::make_shared<TabBarController>();
    auto lockable = std::make_shared<LockableNavigationController>(screen("journal"));
    lockable->lockDataSource = &owner;
    lockable->lockActionDelegate = &owner;
    bool makesScreens = true;
    lockable->unlockScreenFactory = [&](LockableNavigationController&, const StoredPinCode&, BiometryType) {
        return makesScreens ? std::make_shared<TableViewController>() : nullptr;
    };
    tabs->setViewControllers({std::make_shared<NavigationController>(screen("entry")), lockable});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    take();

    tabs->setSelectedIndex(1);
    EXPECT_THAT(take(), ElementsAre("entry.willDisappear", "entry.didDisappear")) << "the journal does not even load";
    EXPECT_TRUE(lockable->isWithholding());
    lockable->pushViewController(screen("month"), false);
    EXPECT_THAT(take(), ::testing::IsEmpty()) << "pushed while locked, it stays off screen";
    EXPECT_FALSE(lockable->isTabBarHidden());

    lockable->unlockScreenDidUnlock();
    EXPECT_THAT(take(), ElementsAre("month.load", "month.willAppear", "month.didAppear"));
    EXPECT_FALSE(lockable->isWithholding());

    owner.locked = true;
    lockable->lockNow();
    EXPECT_THAT(take(), ElementsAre("month.willDisappear", "month.didDisappear")) << "the lock covers it at once";
    lockable->unlockScreenDidUnlock();
    take();

    // Told once when it is left, not when a presentation covers it.
    int left = 0;
    lockable->whenLeft = [&] { ++left; };
    tabs->present(std::make_shared<TableViewController>(), false);
    tabs->dismiss(false);
    EXPECT_EQ(left, 0) << "covered is not left";
    tabs->setSelectedIndex(0);
    tabs->setSelectedIndex(1);
    tabs->setSelectedIndex(0);
    tabs->setSelectedIndex(1);
    EXPECT_EQ(left, 1);
    take();

    owner.locked = true;
    makesScreens = false;
    tabs->setSelectedIndex(0);
    tabs->setSelectedIndex(1);
    EXPECT_EQ(lockable->unlockScreen(), nullptr);
    EXPECT_TRUE(lockable->isWithholding()) << "without an unlock screen it shows nothing rather than its screens";
    EXPECT_THAT(take(), ElementsAre("month.willDisappear", "month.didDisappear", "entry.willAppear",
                                    "entry.didAppear", "entry.willDisappear", "entry.didDisappear"));
}

TEST_F(KitTest, LockableStackPassesTheBiometricCheckToItsOwner) {
    FakeLockOwner owner;
    auto lockable = std::make_shared<LockableNavigationController>(screen("journal"));
    std::vector<BiometryCheckResult> answers;
    const auto collect = [&](BiometryCheckResult result) { answers.push_back(std::move(result)); };

    (void)lockable->authenticateWithBiometry(collect);
    lockable->lockActionDelegate = &owner;
    (void)lockable->authenticateWithBiometry(collect);
    owner.biometryResult = {};
    (void)lockable->authenticateWithBiometry(collect);

    ASSERT_EQ(answers.size(), 3u);
    EXPECT_FALSE(answers[0]) << "without an owner the check fails";
    EXPECT_EQ(answers[1], std::unexpected(std::string("no match")));
    EXPECT_TRUE(answers[2]);
}

TEST(TextTrimming, RemovesUnicodeSpacesAndBreaksAtBothEnds) {
    struct Case {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"", ""},
        {"  \t\n ", ""},
        {" Food ", "Food"},
        {"\u00a0\u2003Food bar\u2028\r\n", "Food bar"},
        {"12.5", "12.5"},
        {"\xff ", "\xff"},  // bytes that are not UTF-8 are kept, not skipped
    };
    for (const auto& c : cases) EXPECT_EQ(trimmedWhitespace(c.text), c.trimmed) << c.text;
}


// A screen that counts the input that reached it: keys, the shake, search text, its bar button.
class InputScreen final : public TableViewController, public CanHandleKeyPresses, public CanHandleShake {
public:
    InputScreen() {
        setSearchBar(SearchBar{});
        setRightBarButtonItem(BarButtonItem{BarButtonItem::SystemItem::add, {}, [this] { ++received; }});
    }
    bool pressKey(const KeyEvent&) override { return ++received, true; }
    void motionEnded() override { ++received; }
    int received = 0;

protected:
    void searchTextDidChange(const std::string&) override { ++received; }
};

// Tabs of stacks in a shown window, the first tab's top screen counting its input.
class CoveredScreenTest : public KitTest {
protected:
    void SetUp() override {
        tabs->setViewControllers({std::make_shared<NavigationController>(screen("journal")), other});
        static_cast<NavigationController&>(*tabs->viewControllers()[0]).pushViewController(input, false);
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
    }

    std::shared_ptr<InputScreen> input = std::make_shared<InputScreen>();
    std::shared_ptr<NavigationController> other = std::make_shared<NavigationController>(screen("other"));
    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
    ManualMainQueue queue;
};

TEST_F(CoveredScreenTest, KeysTheShakeAndActionsReachAScreenOnlyWhileNothingCoversIt) {
    const struct {
        const char* input;
        std::function<void()> send;
    } cases[] = {
        {"key press", [this] { deliverKeyPress(*tabs, KeyEvent::character("7")); }},
        {"shake", [this] { deliverShake(*tabs); }},
        {"search text", [this] { input->setSearchText("coffee"); }},
        {"bar button", [this] { input->tapRightBarButton(); }},
    };
    const struct {
        const char* cover;
        std::function<std::shared_ptr<ViewController>()> present;
    } covers[] = {
        {"progress overlay", [this]() -> std::shared_ptr<ViewController> { return CircularProgressViewController::present(*input, queue); }},
        {"alert", [this]() -> std::shared_ptr<ViewController> {
             auto alert = std::make_shared<AlertController>("Title", "Message");
             input->present(alert, false);
             return alert;
         }},
    };
    for (const auto& cover : covers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.input) + " under the " + cover.cover);
            input->received = 0;
            c.send();
            EXPECT_EQ(input->received, 1) << "uncovered, it arrives";
            auto presented = cover.present();
            EXPECT_TRUE(input->isCoveredByPresentation());
            EXPECT_FALSE(presented->isCoveredByPresentation());
            c.send();
            EXPECT_EQ(input->received, 1) << "covered, it does not";
            presented->dismiss(false);
            EXPECT_FALSE(input->isCoveredByPresentation());
        }
    }
}

TEST_F(CoveredScreenTest, APresentationCoversWhatLiesUnderItOnly) {
    auto unlock = screen("unlock");
    unlock->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    other->present(unlock, false);
    EXPECT_TRUE(other->topViewController()->isCoveredByPresentation()) << "the tab under the unlock screen";
    EXPECT_FALSE(input->isCoveredByPresentation()) << "another tab";
    EXPECT_FALSE(tabs->isCoveredByPresentation()) << "the tab bar itself";

    auto alert = std::make_shared<AlertController>("Title", "Message");
    input->present(alert, false);
    EXPECT_EQ(tabs->presentedViewController(), alert.get());
    EXPECT_TRUE(unlock->isCoveredByPresentation()) << "an alert over the window covers the unlock screen";
    EXPECT_TRUE(input->isCoveredByPresentation());
    EXPECT_FALSE(alert->isCoveredByPresentation());
    EXPECT_EQ(frontmostScreen(*tabs), alert.get());
}

TEST_F(CoveredScreenTest, AnAlertWithAScreenOverItDismissesOnlyItself) {
    const struct {
        const char* over;
        ModalPresentationStyle style;
    } cases[] = {{"overlay", ModalPresentationStyle::overFullScreen}, {"full screen", ModalPresentationStyle::fullScreen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.over);
        int answers = 0;
        auto alert = std::make_shared<AlertController>("Title", "Message");
        alert->addAction({"OK", AlertAction::Style::default_, [&] { ++answers; }});
        tabs->present(alert, false);
        auto over = screen("over");
        over->setModalPresentationStyle(c.style);
        tabs->present(over, false);
        ASSERT_EQ(alert->presentedViewController(), over.get());
        take();

        alert->tapAction(0);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(alert->presentingViewController(), nullptr) << "the alert went";
        EXPECT_EQ(tabs->presentedViewController(), over.get()) << "the screen over it stays, now on the tab bar";
        EXPECT_EQ(over->presentingViewController(), tabs.get());
        EXPECT_TRUE(over->isVisible());
        EXPECT_TRUE(take().empty()) << "the screen on top neither left nor came again";
        EXPECT_TRUE(input->isCoveredByPresentation());

        over->dismiss(false);
        EXPECT_EQ(tabs->presentedViewController(), nullptr);
        EXPECT_TRUE(input->isVisible()) << "the screens under are back";
        EXPECT_FALSE(input->isCoveredByPresentation());
        take();
    }
}

}  // namespace
}  // namespace purso::testing

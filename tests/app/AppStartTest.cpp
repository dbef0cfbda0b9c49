/*
 * Starts the application and its container on fake services and a temporary folder, and checks
 * what a user would meet: the onboarding pages or the main tabs, and the import of an opened file.
 * The later tests skip the window and drive MainController directly, following saved category
 * names and a period into a fetch predicate and its records back to the caller. Work posted to the
 * fake queues waits until a test drains or settles them, so a test can look at the state between
 * asking and answering.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/AppCoordinator.h"
#include "app/AppDelegate.h"
#include "app/MainController.h"
#include "app/MainFlowCoordinator.h"
#include "app/RootTabBarController.h"
#include "journal/JournalViewController.h"
#include "kit/LockableNavigationController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "model/DateFunctions.h"
#include "onboarding/OnboardingFlowCoordinator.h"
#include "onboarding/OnboardingViewController.h"
#include "reports/screens/ReportViewController.h"
#include "settings/SettingsKeys.h"
#include "support/AppTestPorts.h"
#include "support/TempFolder.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;

class AppStartTest : public ::testing::Test {
protected:
    void SetUp() override { setCurrentLanguage("en"); }

    std::unique_ptr<AppDelegate> launch() {
        auto app = std::make_unique<AppDelegate>(fakes.ports(folder.path()));
        // EXPECT rather than ASSERT: ASSERT returns without a value, which does not compile in a
        // function that returns one.
        EXPECT_TRUE(app->didFinishLaunching());
        return app;
    }

    void finishOnboardingBeforehand() {
        // Under this key true means that the onboarding is over; the registered default, false,
        // brings up the pages. This has to run before launch(), which picks the root screen.
        ASSERT_TRUE(fakes.userDefaults->set(settingsKeys::kKeyShouldShowOnboarding, true));
    }

    TempFolder folder;
    AppTestPorts fakes;
};

TEST_F(AppStartTest, ContainerMakesLazyServicesOnceAndRegistersTheOnboardingDefault) {
    AllDependencies deps(fakes.ports(folder.path()));
    // The registered default is kept apart from stored values: the container supplies false and
    // leaves the user's settings unwritten.
    EXPECT_EQ(fakes.userDefaults->registeredValue(settingsKeys::kKeyShouldShowOnboarding), UserDefaultsValue(false));
    EXPECT_EQ(fakes.userDefaults->storedValue(settingsKeys::kKeyShouldShowOnboarding), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(folder / "newPurso.sqlite")) << "the store opens with the container";

    EXPECT_EQ(&deps.dateIntervalService(), &deps.dateIntervalService());
    EXPECT_EQ(fakes.importServicesMade, 0) << "made on first use";
    EXPECT_EQ(deps.importService(), fakes.importService.get());
    EXPECT_EQ(deps.importService(), fakes.importService.get());
    EXPECT_EQ(fakes.importServicesMade, 1);

    auto ports = fakes.ports(folder / "other");
    // Without a factory the getter gives null, and callers have to expect that.
    ports.makeImportService = nullptr;
    AllDependencies withoutImport(std::move(ports));
    EXPECT_EQ(withoutImport.importService(), nullptr);
}

TEST_F(AppStartTest, OnboardingPagesAndStyle) {
    auto app = launch();
    auto* pages = dynamic_cast<OnboardingViewController*>(app->window()->rootViewController());
    ASSERT_NE(pages, nullptr) << "first launch with empty settings shows the pages";
    ASSERT_EQ(pages->pages().size(), 6u);
    // Page names count from 1 and the vector from 0: page 6 sits at index 5 and is the only one
    // with a visible button.
    for (int n = 1; n <= 6; ++n) {
        const auto& page = pages->pages()[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(page.image, "onboarding-" + std::to_string(n));
        EXPECT_EQ(page.title, localizedText("Onboarding", "page" + std::to_string(n) + "Title"));
        EXPECT_EQ(page.text, localizedText("Onboarding", "page" + std::to_string(n) + "Text"));
        EXPECT_EQ(page.buttonType, n < 6 ? OnboardingPageContent::ButtonType::hidden()
                                         : OnboardingPageContent::ButtonType::getStarted("Start using Purso"));
    }
    const auto& style = pages->style();
    EXPECT_EQ(style.layoutStyle.type,
              OnboardingViewController::Style::LayoutStyle::Type::pageControlBetweenButtonAndContent);
    EXPECT_EQ(style.layoutStyle.sizes.buttonHeight, 50);
    EXPECT_EQ(style.layoutStyle.sizes.pageControlHeight, 50);
    EXPECT_EQ(style.layoutStyle.sizes.edgeInsets, (OnboardingViewController::EdgeInsets{90, 30, 40, 30}));
    EXPECT_TRUE(style.skipButtonStyle.visible);
    EXPECT_EQ(style.skipButtonStyle.title, "Skip");
    EXPECT_EQ(style.skipButtonStyle.top, 8);
    EXPECT_EQ(style.skipButtonStyle.right, 30);
    EXPECT_EQ(style.skipButtonStyle.font, (Font{14, false}));

    pages->tapPageButton();
    EXPECT_EQ(pages->currentPage(), 0) << "a hidden button does nothing";
    // The indexes just outside 0 to 5, one on each side. showPage leaves the current page as it is
    // instead of going to the nearest end: 6 would otherwise have landed on 5.
    for (int ignored : {-1, 6}) pages->showPage(ignored);
    EXPECT_EQ(pages->currentPage(), 0);
    pages->showPage(3);
    pages->showPage(2);
    EXPECT_EQ(pages->currentPage(), 2) << "swiping back and forth";
}

TEST_F(AppStartTest, EndingTheOnboardingEitherWayStartsTheMainScreensOnceAndForGood) {
    const std::function<void(OnboardingViewController&)> ways[] = {
        [](OnboardingViewController& pages) { pages.tapSkip(); },
        [](OnboardingViewController& pages) {
            // Index 5 is the sixth page, the one whose button is shown; on the others
            // tapPageButton() would do nothing.
            pages.showPage(5);
            pages.tapPageButton();
        },
    };
    for (const auto& finish : ways) {
        // Fresh for each way: shared settings would carry the finished flag from the first way
        // into the second, which would then start without pages.
        TempFolder data;
        AppTestPorts ports;
        auto app = std::make_unique<AppDelegate>(ports.ports(data.path()));
        app->didFinishLaunching();
        // Shared ownership keeps the pages alive after the window has replaced its root with the
        // tabs. A raw pointer could dangle by the time of the second tap.
        auto pages = std::dynamic_pointer_cast<OnboardingViewController>(app->window()->rootViewController()->shared_from_this());
        ASSERT_NE(pages, nullptr);
        finish(*pages);
        pages->tapSkip();  // a second tap on its way is ignored

        EXPECT_NE(dynamic_cast<RootTabBarController*>(app->window()->rootViewController()), nullptr);
        ASSERT_EQ(app->appCoordinator()->childCoordinators().size(), 1u) << "the onboarding flow is gone";
        EXPECT_NE(app->appCoordinator()->mainFlow(), nullptr);
        EXPECT_EQ(ports.userDefaults->storedValue(settingsKeys::kKeyShouldShowOnboarding), UserDefaultsValue(true));

        // The first application has to be gone before another opens the same folder. The fake
        // settings in ports stay, standing for what is kept between launches.
        app.reset();
        pages.reset();
        AppDelegate next(ports.ports(data.path()));
        next.didFinishLaunching();
        EXPECT_NE(dynamic_cast<RootTabBarController*>(next.window()->rootViewController()), nullptr)
            << "the next launch goes straight to the main screens";
    }
}

TEST_F(AppStartTest, OnboardingShownAgainCoversTheMainScreensUntilItEnds) {
    struct Finished final : OnboardingFlow::Delegate {
        void onboardingFinished(Coordinator&) override { ++count; }
        int count = 0;
    } delegate;
    Window window;
    auto tabs = std::make_shared<TabBarController>();
    auto others = std::make_shared<NavigationController>(std::make_shared<TableViewController>());
    tabs->setViewControllers({others});
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();

    // The flow is handed the others stack, yet the pages turn up as presented by the tab bar
    // controller, so they cover the tab bar as well.
    auto flow = std::make_shared<OnboardingFlowCoordinator>(OnboardingFlow::Input{others}, delegate, *fakes.mainQueue);
    flow->start();
    auto* pages = dynamic_cast<OnboardingViewController*>(tabs->presentedViewController());
    ASSERT_NE(pages, nullptr) << "presented over the whole window";
    EXPECT_EQ(pages->modalPresentationStyle(), ModalPresentationStyle::fullScreen);
    EXPECT_FALSE(others->topViewController()->isVisible());
    pages->tapSkip();
    pages->tapSkip();
    EXPECT_EQ(delegate.count, 1);
}

TEST_F(AppStartTest, MainScreensAreFourStacksInOrder) {
    finishOnboardingBeforehand();
    auto app = launch();
    auto* flow = app->appCoordinator()->mainFlow();
    ASSERT_NE(flow, nullptr);
    const auto& tabs = flow->tabBarController()->viewControllers();
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_EQ(flow->childCoordinators().size(), 4u);

    std::vector<TabBarItem> items;
    for (const auto& tab : tabs) items.push_back(tab->tabBarItem());
    EXPECT_THAT(items, ElementsAre(TabBarItem{"New entry", "plus.circle.fill"}, TabBarItem{"Journal", "calendar"},
                                   TabBarItem{"Reports", "chart.pie.fill"}, TabBarItem{"More", "gear"}));
    std::vector<bool> lockable;
    for (const auto& tab : tabs) lockable.push_back(dynamic_cast<LockableNavigationController*>(tab.get()) != nullptr);
    // The others menu leads to the export, the backups and the batch changes: it locks too.
    EXPECT_THAT(lockable, ElementsAre(false, true, true, true));

    // The cast is unchecked: it relies on all four tabs being navigation controllers.
    auto top = [&](int i) { return static_cast<NavigationController&>(*tabs[static_cast<std::size_t>(i)]).topViewController(); };
    EXPECT_NE(dynamic_cast<JournalViewController*>(top(1)), nullptr);
    EXPECT_NE(dynamic_cast<ReportViewController*>(top(2)), nullptr);
    EXPECT_EQ(top(3)->title(), "More") << "a tab whose screens have not arrived shows its title";
    EXPECT_TRUE(top(0)->isVisible()) << "the first tab is on screen";

    // Without a PIN the application never locks: the journal shows no unlock screen and the
    // background keeps the tab.
    flow->tabBarController()->setSelectedIndex(1);
    EXPECT_EQ(tabs[1]->presentedViewController(), nullptr);
    app->didEnterBackground();
    app->willEnterForeground();
    EXPECT_EQ(flow->tabBarController()->selectedIndex(), 1);
}

TEST_F(AppStartTest, OpeningAFileImportsItOnTheRootScreenWhenItCan) {
    const auto file = folder / "export.csv";
    // One entry, which is the count the question below names. The exact text is kept so that it
    // can be compared with what the importer receives.
    const std::string content = "Sum,Category,Subcategory,Note,Date\n-12.50,Food,(null),(null),2024-03-14 12:00:00\n";
    std::ofstream(file) << content;

    auto app = std::make_unique<AppDelegate>(fakes.ports(folder.path()));
    // openFile() answers true even for a file it ignores, so the result says nothing about whether
    // an import began; the checks on presented screens and requests do.
    EXPECT_TRUE(app->openFile(file)) << "before launch: nothing to import on";

    app->didFinishLaunching();
    auto* pages = app->window()->rootViewController();
    EXPECT_TRUE(app->openFile(folder / "missing.csv"));
    EXPECT_TRUE(app->openFile(folder.path()));
    EXPECT_EQ(pages->presentedViewController(), nullptr) << "an unreadable file is ignored";

    EXPECT_TRUE(app->openFile(file));
    auto* choice = dynamic_cast<AlertController*>(pages->presentedViewController());
    ASSERT_NE(choice, nullptr) << "the onboarding pages import too";
    EXPECT_THAT(choice->message(), ::testing::StartsWith("“export.csv” holds 1 entry.")) << "named by the file";
    choice->tapAction(1);
    ASSERT_EQ(fakes.importService->requests.size(), 1u);
    EXPECT_EQ(fakes.importService->requests[0].data, content);
    EXPECT_EQ(fakes.importService->requests[0].policy, ImportPolicy::add);

    auto plain = std::make_shared<TableViewController>();
    app->window()->setRootViewController(plain);
    EXPECT_TRUE(app->openFile(file));
    EXPECT_EQ(plain->presentedViewController(), nullptr) << "a root that cannot import does nothing";
    EXPECT_EQ(fakes.importService->requests.size(), 1u);
}

// Builds the container and the controller without a window, over a store with three categories and
// two records about a month apart. A failed ASSERT in SetUp keeps the test body from running on a
// half-filled store.
class ReportRecordsTest : public AppStartTest {
protected:
    void SetUp() override {
        AppStartTest::SetUp();
        deps = std::make_unique<AllDependencies>(fakes.ports(folder.path()));
        controller = std::make_unique<MainController>(*deps);
        auto& store = deps->storage();
        // Created out of alphabetical order, so the order expected in the predicates cannot be
        // mistaken for the order of creation.
        for (const char* name : {"Rent", "Fuel", "Food"}) ASSERT_TRUE(store.createCategory(name));
        const auto categories = store.categories();
        ASSERT_TRUE(categories);
        for (const auto& c : *categories) ids[c.data.name] = c.id;
        ASSERT_TRUE(store.addRecord({-5, category("Food"), std::nullopt, std::nullopt, *makeTimeStamp(2024, 5, 5, 12, 0, 0)}));
        ASSERT_TRUE(store.addRecord({-9, category("Rent"), std::nullopt, std::nullopt, *makeTimeStamp(2024, 4, 1, 12, 0, 0)}));
    }

    // at() throws for a name that SetUp did not create, instead of adding an empty id as
    // operator[] would.
    Category category(const std::string& name) { return {ids.at(name), {name}}; }

    std::unique_ptr<AllDependencies> deps;
    // Declared after deps, from which it is made, so it is destroyed first.
    std::unique_ptr<MainController> controller;
    std::map<std::string, Identifier<Category>> ids;
};

TEST_F(ReportRecordsTest, SavedNamesBecomeACategoryPredicateOnlyWhenTheyNarrow) {
    using Predicate = std::optional<RecordFetchPredicate::CategoryPredicate>;
    // The 3 in each expected predicate is the number of categories in the store, not of those
    // chosen. No names, an empty list and the full list all mean no filter. A name that matches
    // nothing, such as food in lower case, still gives a predicate, with no ids in it.
    const struct Case {
        std::optional<std::vector<std::string>> names;
        Predicate expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {std::vector<std::string>{}, std::nullopt},
        {std::vector<std::string>{"Rent", "Fuel", "Food"}, std::nullopt},
        {std::vector<std::string>{"food"}, RecordFetchPredicate::CategoryPredicate{{}, 3}},
        // Kept in the categories' order, names matched exactly.
        {std::vector<std::string>{"Rent", "Food"},
         RecordFetchPredicate::CategoryPredicate{{ids.at("Food"), ids.at("Rent")}, 3}},
    };
    for (const auto& c : cases) {
        controller->saveCategoryNames(c.names, CategoryPredicateScreen::Purpose::report);
        EXPECT_EQ(controller->reportPredicate().categoryPredicate, c.expected);
    }

    // The filter is saved by name and not by id. After the rename Rent matches nothing, so of the
    // two saved names only Fuel yields an id.
    ASSERT_TRUE(deps->storage().renameCategory(ids.at("Rent"), "Housing"));
    controller->saveCategoryNames(std::vector<std::string>{"Rent", "Fuel"}, CategoryPredicateScreen::Purpose::report);
    EXPECT_EQ(controller->reportPredicate().categoryPredicate,
              (Predicate{RecordFetchPredicate::CategoryPredicate{{ids.at("Fuel")}, 3}}))
        << "a renamed category drops out of the filter";

    // The export keeps its names under a key of its own, and saving nullopt removes the stored
    // value rather than writing an empty list.
    controller->saveCategoryNames(std::vector<std::string>{"Food"}, CategoryPredicateScreen::Purpose::export_);
    EXPECT_EQ(fakes.userDefaults->texts(settingsKeys::kKeyExportCategoriesNames), std::vector<std::string>{"Food"});
    controller->saveCategoryNames(std::nullopt, CategoryPredicateScreen::Purpose::export_);
    EXPECT_EQ(fakes.userDefaults->storedValue(settingsKeys::kKeyExportCategoriesNames), std::nullopt);
}

TEST_F(ReportRecordsTest, ReportRecordsArriveOnTheMainQueueWithTheirPredicate) {
    // On 20 May this month's interval starts on 1 May at 0:00, so the entry of 5 May is in and the
    // one of 1 April is out.
    fakes.clock->setNow(*makeTimeStamp(2024, 5, 20, 12, 0, 0));
    deps->settingsStorage().storePeriodType(PeriodType::period(Period::thisMonth), Purpose::report);
    controller->saveCategoryNames(std::vector<std::string>{"Food", "Rent"}, CategoryPredicateScreen::Purpose::report);

    std::vector<std::pair<std::vector<double>, RecordFetchPredicate>> answers;
    auto collect = [&](RecordArray records, RecordFetchPredicate predicate) {
        std::vector<double> amounts;
        for (const auto& r : *records) amounts.push_back(r.data.amount);
        answers.emplace_back(amounts, predicate);
    };
    // Two hops: the fetch runs on the background queue, which then posts the answer to the main
    // queue. Draining the queues one at a time shows the answer between them.
    controller->fetchReportRecords(collect);
    fakes.backgroundQueue->drain();
    EXPECT_TRUE(answers.empty()) << "the background answer waits for the main queue";
    fakes.mainQueue->drain();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_THAT(answers[0].first, ElementsAre(-5));
    ASSERT_TRUE(answers[0].second.interval);
    EXPECT_EQ(answers[0].second.interval->start, *makeTimeStamp(2024, 5, 1, 0, 0, 0));
    EXPECT_TRUE(answers[0].second.categoryPredicate);

    // No queue is drained before the check, so the answer must have come inside the call itself.
    // Callers must be ready for both a later and an immediate callback.
    controller->fetchReportRecords(collect);
    EXPECT_EQ(answers.size(), 2u) << "a cached answer comes at once";

    // Both settings change the predicate, so the cached answer no longer fits and the records are
    // fetched anew.
    deps->settingsStorage().storePeriodType(PeriodType::allRecords(), Purpose::report);
    controller->saveCategoryNames(std::nullopt, CategoryPredicateScreen::Purpose::report);
    controller->fetchReportRecords(collect);
    fakes.settle();
    ASSERT_EQ(answers.size(), 3u);
    // Newest first: 5 May before 1 April.
    EXPECT_THAT(answers[2].first, ElementsAre(-5, -9));
    EXPECT_EQ(answers[2].second, RecordFetchPredicate{});
}

TEST_F(ReportRecordsTest, ImportWithoutAServiceFailsOnTheMainQueue) {
    auto ports = fakes.ports(folder / "other");
    ports.makeImportService = nullptr;
    AllDependencies bare(std::move(ports));
    MainController bareController(bare);
    std::vector<bool> results;
    // Even the failure is posted to the main queue instead of being reported inside the call, so
    // results stays empty until the drain.
    bareController.importFileData("x", ImportPolicy::add, {}, {}, [&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty());
    fakes.mainQueue->drain();
    EXPECT_THAT(results, ElementsAre(false));
    EXPECT_EQ(bareController.pinCodeToUnlock(), std::nullopt);
}

}  // namespace
}  // namespace purso::testing

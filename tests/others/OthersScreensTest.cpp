// The others menu and its flow on a shown stack: the rows in each language, what each row does,
// support mail with the device's description, and the child flows' lifetimes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/GenericEditCategoriesViewController.h"
#include "kit/TableViewController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "onboarding/OnboardingFlowCoordinator.h"
#include "others/OthersFlowCoordinator.h"
#include "others/OthersViewController.h"
#include "protection/screens/PasswordSettingViewController.h"
#include "protection/screens/PinCodeViewController.h"
#include "support/FakeDeviceInfo.h"
#include "support/FakeLinkOpener.h"
#include "support/ManualMainQueue.h"
#include "support/TempFolder.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the mails it is given; a test says whether there is a mail program and whether it starts.
class FakeMailComposer final : public MailComposer {
public:
    bool canSendMail() const override { return available; }
    // A failed start returns before the message is stored, so mails holds only the messages that
    // were really handed over.
    std::expected<void, Error> compose(const MailMessage& message) override {
        if (!starts) return std::unexpected(Error::launcherFailed);
        mails.push_back(message);
        return {};
    }
    // The two flags give two separate failures: available false is seen before composing, starts
    // false only as an error from compose.
    bool available = true;
    bool starts = true;
    std::vector<MailMessage> mails;
};

// Only the opening of the review page is counted; a request for a review leaves no trace.
struct FakeAppRater final : AppRater {
    void requestReviewIfAppropriate() override {}
    void openWriteReviewPage() override { ++reviewPagesOpened; }
    int reviewPagesOpened = 0;
};

// The application as the others flow sees it: no categories, no PIN.
struct FakeOthersOwner final : OthersFlow::DataSource, OthersFlow::ActionDelegate {
    // Category reads succeed with empty lists rather than fail, so the category list can open
    // without any stored data.
    StorageResult<std::vector<Category>> categories() override { return std::vector<Category>{}; }
    StorageResult<std::vector<Category>> categoriesMatching(std::string_view) override {
        return categories();
    }
    StorageResult<std::vector<Subcategory>> subcategories(const Identifier<Category>&) override {
        return std::vector<Subcategory>{};
    }
    StorageResult<std::vector<Subcategory>> subcategoriesMatching(const Identifier<Category>&,
                                                                  std::string_view) override {
        return std::vector<Subcategory>{};
    }
    std::optional<int> subcategoriesCount(const Identifier<Category>&) override { return 0; }
    std::optional<int> categoryRecordsCount(const Identifier<Category>&) override { return 0; }
    std::optional<int> subcategoryRecordsCount(const Identifier<Subcategory>&) override { return 0; }
    StorageDone createCategory(std::string_view) override { return {}; }
    StorageDone renameCategory(const Identifier<Category>&, std::string_view) override { return {}; }
    StorageDone deleteCategory(const Identifier<Category>&) override { return {}; }
    StorageDone createSubcategory(std::string_view, const Identifier<Category>&) override { return {}; }
    StorageDone renameSubcategory(const Identifier<Subcategory>&, std::string_view) override { return {}; }
    StorageDone deleteSubcategory(const Identifier<Subcategory>&) override { return {}; }

    // With no PIN stored, the password screen begins with its lock shown as off, which the PIN
    // row's test relies on.
    PinReading storedPinCode() override { return PinReading::none(); }
    BiometryType availableBiometryType() override { return BiometryType::none; }
    std::expected<void, std::string> storePinCode(const std::optional<std::string>&) override { return {}; }
    void lock() override {}
    void unlock() override {}
    // The completion runs before this call returns, with every PIN reported as wrong, so no queue
    // has to be drained for the answer.
    void pinCodeMatches(const StoredPinCode&, std::string_view, PinCheckCompletion completion) override {
        completion({PinCheck::Outcome::wrong, {}});
    }
    BiometryCheck authenticateWithBiometry(BiometryCompletion completion) override {
        completion(std::unexpected("none"));
        return {};
    }
};

// A row's flow made by a maker: it pushes an empty screen titled by its row and ends when the
// test says so.
class PushingFlow final : public BaseCoordinator {
public:
    // The name doubles as the title of the pushed screen, which is how a test recognises the maker
    // that was used.
    PushingFlow(std::shared_ptr<NavigationController> stack, std::string name,
                OthersFlow::FlowFinished finished)
        : stack_(std::move(stack)), name_(std::move(name)), finished_(std::move(finished)) {}
    void start() override {
        auto screen = std::make_shared<TableViewController>();
        screen->setTitle(name_);
        stack_->pushViewController(screen, false);
    }
    // Hands the flow itself to its owner, which may let go of it during the call, so the caller
    // must hold a shared pointer until end returns.
    void end() { finished_(*this); }

private:
    std::shared_ptr<NavigationController> stack_;
    std::string name_;
    OthersFlow::FlowFinished finished_;
};

// Shared setup for the menu tests. A test picks a language, calls start with the makers it wants,
// taps rows by title, and then looks at the stack, the presented screens and the fakes. The fakes
// belong to the fixture, so a test can change or read them after the flow has started.
class OthersTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before anything reads the system's name from it.
        std::ofstream(osRelease / "os-release")
            << "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n";
    }
    // The language is shared by the whole process, so a test that switched to Russian must not
    // leave it set for the next one.
    void TearDown() override { setCurrentLanguage("en"); }

    // Builds a new value on each call, so a test may change its copy of the contacts or version.
    // The mail, link and device fakes inside are shared with the fixture.
    OthersScreen::Services services() {
        OthersScreen::Services services;
        services.mailComposer = mail;
        services.linkOpener = links;
        services.deviceInfo = device;
        services.osReleaseFiles = {osRelease / "os-release"};
        services.applicationVersion = "1.2";
        // In order: the support address, the help page, the community page and the review page. An
        // empty string takes away the rows that need it.
        services.contacts = {"support@example.org", "https://example.org/faq", "https://example.org/community",
                             "https://example.org/review"};
        return services;
    }

    // Makers that record their name in made and their flow in madeFlows, then return a
    // PushingFlow. The introduction is the exception: it gets its real coordinator, so its screen
    // can be tested as it is presented.
    OthersFlowCoordinator::Flows makers() {
        auto maker = [this](std::string name) -> OthersFlow::FlowMaker {
            return [this, name](std::shared_ptr<NavigationController> on, OthersFlow::FlowFinished finished) {
                made.push_back(name);
                auto flow = std::make_shared<PushingFlow>(std::move(on), name, std::move(finished));
                // Kept as a weak pointer, so that the fixture does not prolong the flow's life and
                // a test can see when the coordinator lets it go.
                madeFlows.push_back(flow);
                return flow;
            };
        };
        OthersFlowCoordinator::Flows flows{maker("batchChanges"), maker("iCloud"), maker("export"),
                                           maker("additionalSettings"), nullptr};
        flows.onboarding = [this](OnboardingFlow::Input input, OnboardingFlow::Delegate& delegate) {
            return std::make_shared<OnboardingFlowCoordinator>(std::move(input), delegate, *mainQueue);
        };
        flows.history = maker("history");
        return flows;
    }

    // Starts the others flow on a new stack, shown in the window.
    void start(OthersFlowCoordinator::Flows flows,
               std::optional<OthersScreen::Services> with = std::nullopt) {
        // May be called several times in one test. Each call replaces the stack and the flow,
        // while the fakes keep what they have recorded so far.
        stack = std::make_shared<NavigationController>();
        // The owner is passed twice, as data source and as action delegate, and the rater by
        // pointer, so both must outlive the flow.
        flow = std::make_shared<OthersFlowCoordinator>(stack, owner, owner, &rater, mainQueue,
                                                       with ? *with : services(), std::move(flows));
        flow->start();
        window.setRootViewController(stack);
        window.makeKeyAndVisible();
    }

    // Valid only after start, since both the flow and its menu are dereferenced unchecked.
    OthersViewController& menu() const { return *flow->menu(); }

    // Reads the titles straight from the data source, one inner list per section, and checks on
    // the way that no section has a header.
    std::vector<std::vector<std::string>> rowTitles() const {
        std::vector<std::vector<std::string>> sections;
        const auto* table = menu().tableDataSource();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            EXPECT_EQ(table->titleForHeader(section), std::nullopt);
            auto& rows = sections.emplace_back();
            for (int row = 0; row < table->numberOfRows(section); ++row)
                rows.push_back(table->cell({section, row}).title);
        }
        return sections;
    }

    // Taps the row with this title.
    void tap(const std::string& title) {
        // The row is looked up by its title in the current language and the first match is chosen.
        // The tap goes directly to the menu, not through the window, so it reaches the menu even
        // when another screen covers it. An unknown title fails the test without tapping anything.
        const auto* table = menu().tableDataSource();
        for (int section = 0; section < table->numberOfSections(); ++section)
            for (int row = 0; row < table->numberOfRows(section); ++row)
                if (table->cell({section, row}).title == title) return menu().didSelectRow({section, row});
        ADD_FAILURE() << "no row " << title;
    }

    // Follows the chain of presented screens from the stack to the last one. Pushed screens do not
    // count, so null means that nothing lies over the stack.
    ViewController* frontmost() const {
        ViewController* front = nullptr;
        for (auto* screen = stack->presentedViewController(); screen;
             screen = screen->presentedViewController())
            front = screen;
        return front;
    }
    // Null when nothing is presented, and also when the frontmost screen is something other than
    // an alert.
    AlertController* alert() const { return dynamic_cast<AlertController*>(frontmost()); }

    TempFolder osRelease;
    std::shared_ptr<ManualMainQueue> mainQueue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<FakeMailComposer> mail = std::make_shared<FakeMailComposer>();
    std::shared_ptr<FakeLinkOpener> links = std::make_shared<FakeLinkOpener>();
    std::shared_ptr<FakeDeviceInfo> device = std::make_shared<FakeDeviceInfo>("Kitchen Pad", "iPhone10,3");
    FakeOthersOwner owner;
    FakeAppRater rater;
    std::vector<std::string> made;
    std::vector<std::weak_ptr<PushingFlow>> madeFlows;
    Window window;
    std::shared_ptr<NavigationController> stack = std::make_shared<NavigationController>();
    // Declared last and therefore destroyed first, while the owner, the rater and the window it
    // works with still exist.
    std::shared_ptr<OthersFlowCoordinator> flow;
};

TEST_F(OthersTest, TheMenuHoldsItsRowsInOrderWithHelpAndCommunityInOneLanguageOnly) {
    const struct Case {
        const char* language;
        const char* screenTitle;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {"en",
         "More",
         {{"Categories", "Batch changes", "History"},
          {"Cloud backup", "Export"},
          {"PIN lock"},
          {"Settings"},
          {"About Purso"},
          {"Report a problem", "Send feedback", "Rate Purso"}}},
        {"ru",
         "Ещё",
         {{"Категории", "Массовое изменение", "История"},
          {"Копии в облаке", "Экспорт"},
          {"Защита PIN-кодом"},
          {"Настройки"},
          {"О приложении", "Вопросы и ответы", "Сообщество ВКонтакте"},
          {"Сообщить об ошибке", "Написать отзыв", "Оценить Purso"}}},
    };
    for (const auto& c : cases) {
        setCurrentLanguage(c.language);
        // No makers are given: a row is listed whether or not it has a maker. The contacts are
        // complete in both languages, so the missing help and community rows in English come from
        // the language alone.
        start({});
        EXPECT_EQ(menu().title(), c.screenTitle) << c.language;
        EXPECT_EQ(rowTitles(), c.rows) << c.language;
    }
}

// A build configured without addresses (the default) shows no row that would lead nowhere; each
// address brings back its rows.
TEST_F(OthersTest, RowsWithoutTheAddressTheyNeedAreNotShown) {
    // The four sections that need no address. The cases differ only in what follows them.
    const std::vector<std::vector<std::string>> common = {
        {"Категории", "Массовое изменение", "История"}, {"Копии в облаке", "Экспорт"}, {"Защита PIN-кодом"}, {"Настройки"}};
    // Appends the sections that depend on the contacts. With no address at all, only the "О
    // приложении" section is added, giving five sections: a section left without rows disappears
    // entirely.
    const auto withRows = [&](std::vector<std::vector<std::string>> rest) {
        auto rows = common;
        rows.insert(rows.end(), rest.begin(), rest.end());
        return rows;
    };
    const struct Case {
        const char* what;
        OthersScreen::Contacts contacts;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {"no address at all", {}, withRows({{"О приложении"}})},
        {"a support address only",
         {"support@example.org", "", "", ""},
         withRows({{"О приложении"}, {"Сообщить об ошибке", "Написать отзыв"}})},
        {"the help page only", {"", "https://example.org/faq", "", ""}, withRows({{"О приложении", "Вопросы и ответы"}})},
        {"the community page and the review page",
         {"", "", "https://example.org/community", "https://example.org/review"},
         withRows({{"О приложении", "Сообщество ВКонтакте"}, {"Оценить Purso"}})},
    };
    setCurrentLanguage("ru");
    for (const auto& c : cases) {
        auto services = this->services();
        services.contacts = c.contacts;
        start({}, services);
        EXPECT_EQ(rowTitles(), c.rows) << c.what;
    }
    // In English the help and community rows stay away whatever their pages.
    setCurrentLanguage("en");
    auto services = this->services();
    services.contacts = {"", "https://example.org/faq", "https://example.org/community", ""};
    start({}, services);
    // The last section is now the one about the application, so the support and rating section is
    // gone as well, both of its addresses being empty.
    EXPECT_EQ(rowTitles().back(), std::vector<std::string>{"About Purso"});
}

TEST_F(OthersTest, TheMenuReadsItsRowsAgainWhenItComesBack) {
    start(makers());
    tap("Batch changes");
    // The language changes while the pushed screen covers the menu, so the Russian rows can only
    // come from a new reading when the pop brings the same menu back.
    setCurrentLanguage("ru");
    stack->popViewController(false);
    EXPECT_EQ(rowTitles()[4],
              (std::vector<std::string>{"О приложении", "Вопросы и ответы", "Сообщество ВКонтакте"}));
}

// Taps every row of the Russian menu in turn, compares the full list of effects with the one
// expected, and returns to the bare menu before the next row.
TEST_F(OthersTest, EachRowDoesItsOwnThingAndIsDeselected) {
    setCurrentLanguage("ru");
    // What a tap did: the screen it pushed or presented, the maker, link, mail or rating it used.
    auto whatHappened = [this] {
        std::vector<std::string> effects;
        for (const auto& name : made) effects.push_back("made " + name);
        // The menu is the bottom screen, so a second one means that the tap pushed something.
        if (stack->viewControllers().size() > 1) {
            auto* top = stack->topViewController();
            // The application's own password and category screens are named by type; a screen from
            // a test maker gets no prefix, only its title.
            std::string kind = dynamic_cast<PasswordSettingViewController*>(top) ? "password screen "
                               : dynamic_cast<EditCategoriesViewController*>(top) != nullptr
                                   ? "category list "
                                   : "";
            effects.push_back("pushed " + kind + top->title());
        }
        if (dynamic_cast<OnboardingViewController*>(frontmost())) effects.push_back("presented introduction");
        for (const auto& address : links->opened) effects.push_back("opened " + address);
        for (const auto& message : mail->mails) effects.push_back("mailed " + message.subject);
        if (rater.reviewPagesOpened) effects.push_back("review page");
        return effects;
    };
    // Keyed by row title and read with at, so a row added to the menu without an entry here fails
    // the test. A row with a test maker has two effects: "made export" from the maker and "pushed
    // export" from the screen it pushed.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Категории", {"pushed category list Категории"}},
        {"Массовое изменение", {"made batchChanges", "pushed batchChanges"}},
        {"История", {"made history", "pushed history"}},
        {"Копии в облаке", {"made iCloud", "pushed iCloud"}},
        {"Экспорт", {"made export", "pushed export"}},
        {"Защита PIN-кодом", {"pushed password screen Защита PIN-кодом"}},
        {"Настройки", {"made additionalSettings", "pushed additionalSettings"}},
        {"О приложении", {"presented introduction"}},
        {"Вопросы и ответы", {"opened https://example.org/faq"}},
        {"Сообщество ВКонтакте", {"opened https://example.org/community"}},
        {"Сообщить об ошибке", {"mailed Ошибка в Purso"}},
        {"Написать отзыв", {"mailed Отзыв о Purso"}},
        {"Оценить Purso", {"review page"}},
    };
    start(makers());
    // The menu reads its rows anew each time it comes back.
    auto table = [this] { return menu().tableDataSource(); };
    for (int section = 0; section < table()->numberOfSections(); ++section) {
        for (int row = 0; row < table()->numberOfRows(section); ++row) {
            // The title is copied before the tap, because the table may be replaced when the menu
            // comes back.
            const std::string title = table()->cell({section, row}).title;
            std::vector<ScreenChange> changes;
            // Set just before the tap, so the list holds the changes of this tap only.
            menu().setObserver([&](const ScreenChange& change) { changes.push_back(change); });
            menu().didSelectRow({section, row});
            // The observer refers to the local list, so it has to be removed before the list goes
            // out of scope.
            menu().setObserver(nullptr);
            EXPECT_EQ(whatHappened(), expected.at(title)) << title;
            EXPECT_THAT(changes, ::testing::Contains(ScreenChange{
                                     ScreenChange::Kind::deselectRow, {{section, row}}, {}, true}))
                << title;

            // Back to the menu alone.
            if (auto* front = frontmost()) front->dismiss(false);
            stack->popToRootViewController(false);
            // Work queued by the closed screens runs now, so that it cannot show up among the
            // effects of the next row.
            mainQueue->drain();
            // The records add up over taps, so they are emptied here; otherwise the next row would
            // also report this row's effects.
            made.clear();
            links->opened.clear();
            mail->mails.clear();
            rater.reviewPagesOpened = 0;
        }
    }
}

// An empty maker makes its row a no-op: nothing is pushed or presented, and no child flow is kept.
TEST_F(OthersTest, RowsWithoutAMakerDoNothing) {
    start({});
    for (const char* title : {"Batch changes", "Cloud backup", "Export", "Settings", "About Purso"})
        tap(title);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(frontmost(), nullptr);
    EXPECT_THAT(flow->childCoordinators(), IsEmpty());
}

TEST_F(OthersTest, ChildFlowsAreLetGoWhenTheyEndOrTheirRowIsChosenAgain) {
    start(makers());
    tap("Export");
    ASSERT_EQ(flow->childCoordinators().size(), 1u);
    // The temporary pointer from lock keeps the flow alive until the statement ends, although the
    // coordinator drops it inside the call. After that nothing owns it, so the weak pointer has
    // expired.
    madeFlows.back().lock()->end();
    EXPECT_THAT(flow->childCoordinators(), IsEmpty());
    EXPECT_TRUE(madeFlows.back().expired());

    // A flow that never says it ended goes when its row makes the next one.
    tap("Cloud backup");
    // Popping the screen does not end this kind of flow, so the coordinator still holds it when
    // the row is tapped again.
    stack->popViewController(false);
    tap("Cloud backup");
    EXPECT_EQ(flow->childCoordinators().size(), 1u);
    // Index 0 is the Export flow, 1 the first Cloud backup flow and 2 the second, which has taken
    // the place of the first.
    EXPECT_TRUE(madeFlows[1].expired());

    // The category editing flow ends when its list leaves the stack.
    stack->popViewController(false);
    tap("Categories");
    // The second Cloud backup flow is still held, as it never ended, and the category flow comes
    // on top of it: two in all.
    EXPECT_EQ(flow->childCoordinators().size(), 2u);
    stack->popViewController(false);
    // The queue is drained before counting, so an end that was posted to it has been handled. The
    // one flow left is the Cloud backup flow.
    mainQueue->drain();
    EXPECT_EQ(flow->childCoordinators().size(), 1u);
}

TEST_F(OthersTest, AScreenPushingMakerPushesItsScreenAndEndsAtOnce) {
    auto flows = makers();
    auto settings = std::make_shared<TableViewController>();
    // The lambda refers to the local variable, so it may be called only while this test is
    // running.
    flows.additionalSettings = OthersFlowCoordinator::pushingScreen([&] { return settings; });
    // A maker may come back without a screen; nothing is pushed then, and the menu stays alone on
    // the stack.
    flows.backups = OthersFlowCoordinator::pushingScreen([] { return nullptr; });
    start(std::move(flows));
    tap("Settings");
    EXPECT_EQ(stack->topViewController(), settings.get());
    // The flow is over as soon as its screen is pushed, so no child remains even though the screen
    // is still showing.
    EXPECT_THAT(flow->childCoordinators(), IsEmpty());
    stack->popViewController(false);
    tap("Cloud backup");
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(OthersTest, ThePasswordRowOpensTheSettingThatAsksForANewPinOverTheWindow) {
    start({});
    tap("PIN lock");
    auto* screen = dynamic_cast<PasswordSettingViewController*>(stack->topViewController());
    ASSERT_NE(screen, nullptr);
    // The value is off because the fake owner has no PIN stored.
    EXPECT_EQ(screen->tableDataSource()->cell({0, 0}).valueText, localizedText("Settings", "off"));
    // Choosing the row does not ask for a PIN straight away: a reminder to remember it comes
    // first, and its default action opens the PIN screen.
    screen->didSelectRow({0, 0});
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), localizedText("PinCode", "pleaseRememberThePassword"));
    alert()->tapAction(alert()->defaultActionIndex());
    EXPECT_NE(screen->pinCodeScreen(), nullptr);
    // The PIN screen is presented over everything else rather than pushed after the setting.
    EXPECT_EQ(frontmost(), static_cast<ViewController*>(screen->pinCodeScreen()));
}

TEST_F(OthersTest, TheIntroductionIsPresentedOverTheMenuAndDismissedWhenItEnds) {
    start(makers());
    tap("About Purso");
    auto* pages = dynamic_cast<OnboardingViewController*>(frontmost());
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->modalPresentationStyle(), ModalPresentationStyle::fullScreen);
    // A full-screen presentation hides the menu beneath it, and the menu has to become visible
    // again once the pages are gone.
    EXPECT_FALSE(menu().isVisible());
    ASSERT_EQ(flow->childCoordinators().size(), 1u);

    // Skipping ends the flow, which both dismisses the pages and releases the child. This happens
    // within the call, without draining the queue.
    pages->tapSkip();
    EXPECT_EQ(frontmost(), nullptr);
    EXPECT_TRUE(menu().isVisible());
    EXPECT_THAT(flow->childCoordinators(), IsEmpty());
}

// The body begins with three line breaks, followed by the version, the model and the system's
// name, separated by commas. Without a version that part is left out together with its comma. A
// known model code becomes a product name, as iPhone10,3 becomes iPhone X, while an unknown one
// such as iPhone99,1 is written as it is.
TEST_F(OthersTest, SupportMailDescribesTheDevice) {
    const struct Case {
        std::optional<std::string> version;
        std::string model;
        std::string language;
        std::string body;
    } cases[] = {
        {"1.2", "iPhone10,3", "en", "\n\n\nVersion 1.2, iPhone X, Debian GNU/Linux 12 (bookworm)"},
        {"1.2", "iPad8,6", "ru",
         "\n\n\nВерсия 1.2, iPad Pro (12.9-inch) (3rd generation), Debian GNU/Linux 12 (bookworm)"},
        // A computer: its product name, or its machine, never a simulator.
        {std::nullopt, "ThinkPad X1 Carbon Gen 9", "en",
         "\n\n\nThinkPad X1 Carbon Gen 9, Debian GNU/Linux 12 (bookworm)"},
        {"1.2", "x86_64", "en", "\n\n\nVersion 1.2, x86_64, Debian GNU/Linux 12 (bookworm)"},
        {"1.2", "i386", "en", "\n\n\nVersion 1.2, i386, Debian GNU/Linux 12 (bookworm)"},
        {"1.2", "iPhone99,1", "en", "\n\n\nVersion 1.2, iPhone99,1, Debian GNU/Linux 12 (bookworm)"},
    };
    for (const auto& c : cases) {
        setCurrentLanguage(c.language);
        device->model = c.model;
        auto services = this->services();
        services.applicationVersion = c.version;
        // The screen is built on its own, without a flow, as the mail text needs only the services
        // and the current language.
        auto screen = std::make_shared<OthersViewController>(services);
        EXPECT_EQ(screen->supportMail("subject").body, c.body) << c.model;
    }

    setCurrentLanguage("en");
    // The loop left its last model in the shared fake, so it is set again before the mail is sent
    // through the menu.
    device->model = "iPhone10,3";
    start({});
    tap("Report a problem");
    ASSERT_EQ(mail->mails.size(), 1u);
    EXPECT_THAT(mail->mails[0].recipients, ElementsAre("support@example.org"));
    EXPECT_EQ(mail->mails[0].subject, "Purso problem report");
    EXPECT_EQ(mail->mails[0].body, "\n\n\nVersion 1.2, iPhone X, Debian GNU/Linux 12 (bookworm)");
    EXPECT_THAT(mail->mails[0].attachments, IsEmpty());
    // The mail goes to the composer, so on success nothing is presented over the menu.
    EXPECT_EQ(frontmost(), nullptr);
}

TEST_F(OthersTest, WithoutMailTheMenuSaysSoAndSendsNothing) {
    const struct Case {
        bool available;
        bool starts;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        mail->available = c.available;
        mail->starts = c.starts;
        start({});
        tap("Send feedback");
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->title(), "");
        EXPECT_EQ(alert()->message(),
                  "Can't send mail from this device. Set up a mail account and try again.");
        ASSERT_EQ(alert()->actions().size(), 1u);
        EXPECT_EQ(alert()->actions()[0].title, "OK");
        EXPECT_EQ(alert()->actions()[0].style, AlertAction::Style::cancel);

        tap("Report a problem");  // the alert covers the menu
        EXPECT_THAT(mail->mails, IsEmpty());
        alert()->tapAction(0);
        // Closing one alert leaves nothing in front, which shows that the tap on the covered menu
        // did not present a second one.
        EXPECT_EQ(frontmost(), nullptr);
    }
}

TEST_F(OthersTest, AnAddressThatCannotBeOpenedIsIgnored) {
    setCurrentLanguage("ru");
    start({});
    // Changed after the start, which works because the menu's services share this link opener with
    // the fixture.
    links->openable = false;
    tap("Вопросы и ответы");
    EXPECT_THAT(links->opened, IsEmpty());
    // Without its page the row is not there to tap.
    auto services = this->services();
    services.contacts.communityPage.clear();
    links->openable = true;
    start({}, services);
    // Section 4 is the one about the application. Only the community row leaves it, as the help
    // page still has its address.
    EXPECT_THAT(rowTitles()[4], ::testing::Not(::testing::Contains("Сообщество ВКонтакте")));
    EXPECT_EQ(frontmost(), nullptr);
}

}  // namespace
}  // namespace purso::testing

// The PIN lock with the whole application on a real store and a real credential file: setting
// and removing the PIN on the password screen, start-up and the background with a PIN, the
// unlock screens of the locked tabs and of the whole window, and files handed over while locked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/AppDelegate.h"
#include "app/MainController.h"
#include "app/MainFlowCoordinator.h"
#include "app/AppCoordinator.h"
#include "app/RootTabBarController.h"
#include "app/journal/JournalViewController.h"
#include "app/onboarding/OnboardingViewController.h"
#include "kit/LockableNavigationController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "model/DateFunctions.h"
#include "protection/screens/BiometryUnlockPinCodeViewController.h"
#include "protection/screens/PasswordSettingViewController.h"
#include "settings/LocalizedText.h"
#include "settings/SettingsKeys.h"
#include "support/AppTestPorts.h"
#include "support/FakeBiometricAuthService.h"
#include "support/StoreByName.h"
#include "support/TempFolder.h"

namespace purso::testing {
namespace {

using Tab = MainFlowCoordinator::Tab;

class LockEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        setCurrentLanguage("en");
        fakes.clock->setNow(*makeTimeStamp(2024, 3, 20, 12, 0, 0));
        (void)fakes.userDefaults->set(settingsKeys::kKeyShouldShowOnboarding, true);
    }

    // Starts the application, with a PIN stored beforehand when one is given.
    void launch(const std::optional<std::string>& storedPin = std::nullopt) {
        app = std::make_unique<AppDelegate>(fakes.ports(folder.path()));
        addSampleJournal(app->allDependencies().storage());
        if (storedPin) app->allDependencies().pinCodeStorage().storePinCode(storedPin);
        ASSERT_TRUE(app->didFinishLaunching());
        fakes.settle();
    }

    MainController& controller() const { return *app->mainController(); }
    MainFlowCoordinator& mainFlow() const { return *app->appCoordinator()->mainFlow(); }
    RootTabBarController& tabs() const { return *mainFlow().tabBarController(); }
    LockableNavigationController& stack(Tab tab) const {
        return dynamic_cast<LockableNavigationController&>(*tabs().viewControllers().at(static_cast<int>(tab)));
    }
    void select(Tab tab) {
        tabs().setSelectedIndex(static_cast<int>(tab));
        fakes.settle();
    }
    // The unlock screen over a tab's stack, while there is one.
    PinCodeViewController* lockScreen(Tab tab) const {
        return dynamic_cast<PinCodeViewController*>(stack(tab).unlockScreen());
    }
    AlertController* alertOver(ViewController& screen) const {
        return dynamic_cast<AlertController*>(screen.presentedViewController());
    }

    // Types digits on a PIN screen and lets the pause after a full entry pass.
    void type(PinCodeViewController& screen, std::string_view digits) {
        auto keepAlive = screen.shared_from_this();
        for (char digit : digits) screen.tapDigit(digit - '0');
        fakes.mainQueue->advance(PinCodeViewController::kCompletionPause);
        fakes.settle();
    }

    // The password screen on top of the others menu's stack, answered by the main controller.
    PasswordSettingViewController& openPasswordScreen() {
        select(Tab::others);
        auto screen = std::make_shared<PasswordSettingViewController>(*fakes.mainQueue);
        screen->dataSource = &controller();
        screen->actionDelegate = &controller();
        stack(Tab::others).pushViewController(screen, false);
        fakes.settle();
        return *screen;
    }

    // Every byte of every file in the data folder.
    std::string dataFolderBytes() const {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }

    TempFolder folder;
    AppTestPorts fakes;
    std::unique_ptr<AppDelegate> app;
};

TEST_F(LockEndToEnd, SettingAPinTwiceStoresOnlyItsVerifierAndLocksTheJournal) {
    launch();
    auto& password = openPasswordScreen();
    EXPECT_EQ(password.tableDataSource()->cell({0, 0}).valueText, localizedText("Settings", "off"));
    password.didSelectRow({0, 0});
    auto* reminder = alertOver(tabs());
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->message(), localizedText("PinCode", "pleaseRememberThePassword"));
    reminder->tapAction(0);
    fakes.settle();

    auto* pinScreen = password.pinCodeScreen();
    ASSERT_NE(pinScreen, nullptr);
    type(*pinScreen, "1234");
    type(*pinScreen, "4321");
    auto* mismatch = alertOver(*pinScreen);
    ASSERT_NE(mismatch, nullptr);
    EXPECT_EQ(mismatch->message(), localizedText("PinCode", "codeAndConfirmationDoNotMatch"));
    mismatch->tapAction(0);
    EXPECT_FALSE(controller().storedPinCode()) << "two different entries store nothing";

    type(*pinScreen, "1234");
    type(*pinScreen, "1234");
    EXPECT_EQ(password.pinCodeScreen(), nullptr);
    EXPECT_EQ(password.tableDataSource()->cell({0, 0}).valueText, localizedText("Settings", "on"));
    ASSERT_TRUE(controller().storedPinCode());
    EXPECT_EQ(controller().storedPinCode()->length, 4);
    EXPECT_TRUE(controller().isLocked());
    EXPECT_EQ(dataFolderBytes().find("1234"), std::string::npos) << "the PIN itself is never written";

    select(Tab::journal);
    auto* unlock = lockScreen(Tab::journal);
    ASSERT_NE(unlock, nullptr) << "the journal asks for the new PIN";
    type(*unlock, "9999");
    auto* wrong = alertOver(*unlock);
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->message(), localizedText("PinCode", "invalidCode"));
    wrong->tapAction(0);
    type(*unlock, "1234");
    EXPECT_EQ(lockScreen(Tab::journal), nullptr);
    EXPECT_FALSE(controller().isLocked());
    select(Tab::report);
    EXPECT_EQ(lockScreen(Tab::report), nullptr) << "one unlock opens every tab";
}

TEST_F(LockEndToEnd, RemovingThePinAsksForItAndCanBeCancelled) {
    launch("2580");
    select(Tab::others);
    type(*lockScreen(Tab::others), "2580");
    auto& password = openPasswordScreen();
    EXPECT_EQ(password.tableDataSource()->cell({0, 0}).valueText, localizedText("Settings", "on"));

    password.didSelectRow({0, 0});
    ASSERT_NE(password.pinCodeScreen(), nullptr);
    password.pinCodeScreen()->tapBottomLeftKey();
    fakes.settle();
    EXPECT_EQ(password.pinCodeScreen(), nullptr);
    EXPECT_TRUE(controller().storedPinCode()) << "cancel changes nothing";

    password.didSelectRow({0, 0});
    type(*password.pinCodeScreen(), "2580");
    EXPECT_FALSE(controller().storedPinCode());
    EXPECT_FALSE(controller().isLocked());
    EXPECT_EQ(password.tableDataSource()->cell({0, 0}).valueText, localizedText("Settings", "off"));
    app->didEnterBackground();
    select(Tab::journal);
    EXPECT_EQ(lockScreen(Tab::journal), nullptr) << "without a PIN nothing locks";
}

TEST_F(LockEndToEnd, StartingWithAPinLocksEveryTabButTheNewEntry) {
    launch("1234");
    EXPECT_EQ(tabs().selectedIndex(), static_cast<int>(Tab::newRecord));
    EXPECT_EQ(tabs().presentedViewController(), nullptr) << "the new entry stays usable";
    for (Tab tab : {Tab::journal, Tab::report, Tab::others}) {
        select(tab);
        EXPECT_NE(lockScreen(tab), nullptr) << static_cast<int>(tab);
        EXPECT_TRUE(stack(tab).topViewController()->isCoveredByPresentation())
            << "the tab's own screens take no input";
    }
    type(*lockScreen(Tab::others), "1234");
    for (Tab tab : {Tab::journal, Tab::report}) {
        select(tab);
        EXPECT_EQ(lockScreen(tab), nullptr) << "a tab comes on screen unlocked once the PIN was entered";
    }
}

TEST_F(LockEndToEnd, GoingToTheBackgroundLocksAndShowsTheFirstTab) {
    launch("1234");
    select(Tab::report);
    type(*lockScreen(Tab::report), "1234");
    ASSERT_FALSE(controller().isLocked());

    app->didEnterBackground();
    EXPECT_TRUE(controller().isLocked());
    EXPECT_EQ(tabs().selectedIndex(), static_cast<int>(Tab::newRecord));
    select(Tab::report);
    EXPECT_NE(lockScreen(Tab::report), nullptr);
}

TEST_F(LockEndToEnd, AQuestionOfTheJournalOverTheWindowWaitsForThePinAwayFromTheWindow) {
    launch("1234");
    select(Tab::journal);
    type(*lockScreen(Tab::journal), "1234");
    auto& journal = dynamic_cast<JournalViewController&>(*stack(Tab::journal).viewControllers().front());
    journal.commitDelete({0, 0});
    auto* question = alertOver(tabs());
    ASSERT_NE(question, nullptr) << "the month's delete confirmation covers the window";

    app->didEnterBackground();
    EXPECT_EQ(app->window()->rootViewController(), &tabs()) << "the tab bar stays: the new entry is usable";
    EXPECT_EQ(tabs().selectedIndex(), static_cast<int>(Tab::newRecord));
    EXPECT_EQ(tabs().presentedViewController(), nullptr) << "the question left the window, unanswered";
    ASSERT_EQ(tabs().heldQuestions().size(), 1u);
    EXPECT_EQ(tabs().heldQuestions().front().get(), question);
    EXPECT_TRUE(stack(Tab::journal).isWithholding()) << "the locked tab covered itself at the lock";

    select(Tab::journal);
    type(*lockScreen(Tab::journal), "1234");
    EXPECT_EQ(alertOver(tabs()), question) << "the question comes back whole after the PIN";
    EXPECT_TRUE(tabs().heldQuestions().empty());
}

// A fingerprint reader: only the unlock screen on screen waits for a finger, and the finger it
// reads unlocks and takes that screen away.
TEST_F(LockEndToEnd, TheFingerUnlocksThroughTheUnlockScreenOnScreenOnly) {
    auto reader = std::make_shared<FakeBiometricAuthService>();
    fakes.biometricAuthService = reader;
    launch("1234");
    select(Tab::journal);
    select(Tab::report);
    EXPECT_THAT(reader->log, ::testing::ElementsAre("start 1", "end 1", "start 2"));
    EXPECT_FALSE(reader->match(1)) << "the journal's unlock screen left and its check with it";
    select(Tab::journal);
    ASSERT_TRUE(reader->match(3));
    EXPECT_FALSE(controller().isLocked());
    EXPECT_EQ(lockScreen(Tab::journal), nullptr) << "the screen the user sees goes";
    select(Tab::report);
    EXPECT_EQ(lockScreen(Tab::report), nullptr);
    EXPECT_THAT(reader->running(), ::testing::IsEmpty());

    // Locked again: no unlock screen is on screen, so nothing holds the reader; the tab's own
    // screen checks when it comes.
    app->didEnterBackground();
    EXPECT_THAT(reader->running(), ::testing::IsEmpty()) << "the new entry is in front";
    select(Tab::report);
    ASSERT_EQ(reader->running().size(), 1u);
    ASSERT_TRUE(reader->match(reader->running().front()));
    EXPECT_FALSE(controller().isLocked());
    EXPECT_EQ(lockScreen(Tab::report), nullptr);
}

TEST_F(LockEndToEnd, AFileHandedOverWhileLockedWaitsForThePin) {
    launch("1234");
    const auto file = folder.path() / "April.csv";
    std::ofstream(file) << "header\n";
    app->openFile(file);
    fakes.settle();
    EXPECT_EQ(tabs().presentedViewController(), nullptr) << "no import dialogue while locked";

    select(Tab::journal);
    type(*lockScreen(Tab::journal), "1234");
    fakes.settle();
    EXPECT_NE(tabs().presentedViewController(), nullptr) << "the import dialogue comes after the PIN";
}

}  // namespace
}  // namespace purso::testing

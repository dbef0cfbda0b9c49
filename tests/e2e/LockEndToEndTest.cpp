// The PIN lock with the whole application on a real store and a real credential file: setting
// and removing the PIN on the password screen, start-up and the background with a PIN, the
// unlock screens of the locked tabs and of the whole window, and files handed over while locked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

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
#include "onboarding/OnboardingViewController.h"
#include "platform/CredentialFile.h"
#include "protection/screens/BiometryUnlockPinCodeViewController.h"
#include "protection/screens/PasswordSettingViewController.h"
#include "settings/SettingsKeys.h"
#include "support/AppTestPorts.h"
#include "support/FakeBiometricAuthService.h"
#include "support/StoreByName.h"
#include "support/Superuser.h"
#include "support/TempFolder.h"
#include "text/LocalizedText.h"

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

    // Starts the application (again, over the same folder), with a PIN stored beforehand when
    // one is given.
    void launch(const std::optional<std::string>& storedPin = std::nullopt) {
        app = std::make_unique<AppDelegate>(fakes.ports(folder.path()));
        if (!journalFilled_) addSampleJournal(app->allDependencies().storage());
        journalFilled_ = true;
        if (storedPin) {
            ASSERT_TRUE(app->allDependencies().pinCodeStorage().storePinCode(storedPin));
        }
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

    std::filesystem::path credentialFile() const { return folder / CredentialFile::kFileName; }
    std::vector<std::filesystem::path> keptAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& item : std::filesystem::directory_iterator(folder.path()))
            if (item.path().filename().string().starts_with("credentials.json.damaged-")) found.push_back(item.path());
        return found;
    }
    // The credential file with the PIN 1234 as the application writes it.
    std::string credentialsWithPin() const {
        TempFolder other;
        EXPECT_TRUE(makePinCodeStorage(other.path(), PinHashCost::cheapest())->storePinCode("1234"));
        std::ifstream in(other / CredentialFile::kFileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    TempFolder folder;
    AppTestPorts fakes;
    std::unique_ptr<AppDelegate> app;
    bool journalFilled_ = false;
};

TEST_F(LockEndToEnd, SettingAPinTwiceStoresOnlyItsVerifierAndLocksTheJournal) {
    launch();
    auto& password = openPasswordScreen();
    EXPECT_EQ(password.tableDataSource()->cell({0, 0}).valueText, localizedText("Settings", "off"));
    password.didSelectRow({0, 0});
    auto* reminder = alertOver(tabs());
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->message(), localizedText("PinCode", "pleaseRememberThePassword"));
    reminder->tapAction(reminder->defaultActionIndex());
    fakes.settle();

    auto* pinScreen = password.pinCodeScreen();
    ASSERT_NE(pinScreen, nullptr);
    type(*pinScreen, "1234");
    type(*pinScreen, "4321");
    auto* mismatch = alertOver(*pinScreen);
    ASSERT_NE(mismatch, nullptr);
    EXPECT_EQ(mismatch->message(), localizedText("PinCode", "codeAndConfirmationDoNotMatch"));
    mismatch->tapAction(0);
    EXPECT_EQ(controller().storedPinCode(), PinReading::none()) << "two different entries store nothing";

    type(*pinScreen, "1234");
    type(*pinScreen, "1234");
    EXPECT_EQ(password.pinCodeScreen(), nullptr);
    EXPECT_EQ(password.tableDataSource()->cell({0, 0}).valueText, localizedText("Settings", "on"));
    ASSERT_EQ(controller().storedPinCode().kind, PinReading::Kind::pin);
    EXPECT_EQ(controller().storedPinCode().pin.length, 4);
    EXPECT_EQ(dataFolderBytes().find("1234"), std::string::npos) << "the PIN itself is never written";
    EXPECT_EQ(lockScreen(Tab::others), nullptr) << "the password screen stays, showing the PIN on";
    EXPECT_EQ(stack(Tab::others).topViewController(), &password);
    EXPECT_FALSE(controller().isLocked()) << "open while the tab where it was set is in front";

    select(Tab::journal);
    EXPECT_TRUE(controller().isLocked()) << "leaving the tab locks";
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

// Turning the PIN on is left at every step (Escape on the reminder, the cancel key at the first
// entry, Escape at the confirmation): nothing is stored, nothing locks, the row stays "Off".
TEST_F(LockEndToEnd, SettingAPinCanBeLeftAtEveryStepStoringNothing) {
    launch();
    auto& password = openPasswordScreen();
    const auto escape = KeyEvent::named(KeyEvent::Key::escape);
    const struct Case {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"Escape on the reminder", [&] { alertOver(tabs())->pressKey(escape); }},
        {"the cancel key at the first entry", [&] {
             alertOver(tabs())->pressKey(KeyEvent::named(KeyEvent::Key::enter));
             fakes.settle();
             ASSERT_NE(password.pinCodeScreen(), nullptr);
             password.pinCodeScreen()->tapDigit(7);
             password.pinCodeScreen()->tapBottomLeftKey();
         }},
        {"Escape at the confirmation", [&] {
             alertOver(tabs())->pressKey(KeyEvent::named(KeyEvent::Key::enter));
             fakes.settle();
             ASSERT_NE(password.pinCodeScreen(), nullptr);
             type(*password.pinCodeScreen(), "1234");
             ASSERT_TRUE(password.pinCodeScreen()->isConfirming());
             password.pinCodeScreen()->pressKey(escape);
         }},
    };
    for (const auto& c : cases) {
        password.didSelectRow({0, 0});
        ASSERT_NE(alertOver(tabs()), nullptr) << c.name;
        c.leave();
        fakes.settle();
        EXPECT_EQ(password.pinCodeScreen(), nullptr) << c.name;
        EXPECT_EQ(tabs().presentedViewController(), nullptr) << c.name << ": nothing over the window";
        EXPECT_EQ(controller().storedPinCode(), PinReading::none()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(credentialFile())) << c.name;
        EXPECT_EQ(password.tableDataSource()->cell({0, 0}).valueText, localizedText("Settings", "off")) << c.name;
        select(Tab::journal);
        EXPECT_EQ(lockScreen(Tab::journal), nullptr) << c.name;
        select(Tab::others);
    }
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
    EXPECT_TRUE(controller().storedPinCode().locks()) << "cancel changes nothing";

    password.didSelectRow({0, 0});
    type(*password.pinCodeScreen(), "2580");
    EXPECT_EQ(controller().storedPinCode(), PinReading::none());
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

// What the lock does over each state of the credential file at start-up: no file and a damaged
// one (kept aside) leave the application unlocked; a PIN locks it; a file that cannot be read
// keeps it locked with the reason on the unlock screen, until it can be read again.
TEST_F(LockEndToEnd, TheLockFollowsTheCredentialFileAndFailsClosed) {
    const std::string good = credentialsWithPin();
    std::string costly = good;
    costly.replace(costly.find("m=8,t=1,p=1"), 11, "m=4194304,t=100,p=1");
    enum class Lock { none, pin, unreadable };
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<void()> repair;  // for unreadable: makes the file readable again
        Lock lock;
        bool keptAside = false;
        bool needsPermissions = false;
    };
    const auto file = credentialFile();
    const Case cases[] = {
        {"no file", [] {}, {}, Lock::none},
        {"a PIN", [&] { write(file, good); }, {}, Lock::pin},
        {"not JSON", [&] { write(file, "{\"pinCodeKey\": "); }, {}, Lock::none, true},
        {"a value that is no record", [&] { write(file, "{\"pinCodeKey\": \"1234\"}"); }, {}, Lock::none, true},
        {"a verifier of 4 GiB and 100 passes", [&] { write(file, costly); }, {}, Lock::none, true},
        {"a link that leads round in a circle",
         [&] { std::filesystem::create_symlink(file.filename(), file); },
         [&] {
             std::filesystem::remove(file);
             write(file, good);
         },
         Lock::unreadable},
        {"no permission to read it",
         [&] {
             write(file, good);
             std::filesystem::permissions(file, std::filesystem::perms::none);
         },
         [&] { std::filesystem::permissions(file, std::filesystem::perms::owner_read); }, Lock::unreadable, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (skippedAsSuperuser(c.needsPermissions, c.what)) continue;
        app.reset();
        for (const auto& item : std::filesystem::directory_iterator(folder.path()))
            if (item.path().filename().string().starts_with("credentials.json")) std::filesystem::remove_all(item);
        c.make();
        launch();

        select(Tab::journal);
        auto* unlock = lockScreen(Tab::journal);
        EXPECT_EQ(unlock != nullptr, c.lock != Lock::none);
        EXPECT_EQ(controller().isLocked(), c.lock != Lock::none);
        EXPECT_EQ(keptAside().size(), c.keptAside ? 1u : 0u);
        if (!unlock) continue;
        if (c.lock == Lock::unreadable) {
            EXPECT_THAT(unlock->statusText(), ::testing::HasSubstr("cannot be read"));
            EXPECT_THAT(unlock->statusText(), ::testing::HasSubstr(file.string()));
            type(*unlock, "1234");
            EXPECT_TRUE(controller().isLocked()) << "no PIN opens what cannot be read";
            EXPECT_EQ(alertOver(*unlock), nullptr);
            EXPECT_EQ(lockScreen(Tab::journal), unlock);
            app->didEnterBackground();
            EXPECT_TRUE(controller().isLocked());
            select(Tab::journal);
            unlock = lockScreen(Tab::journal);
            ASSERT_NE(unlock, nullptr);
            c.repair();
        }
        type(*unlock, "1234");
        EXPECT_FALSE(controller().isLocked());
        EXPECT_EQ(lockScreen(Tab::journal), nullptr);
    }
}

TEST_F(LockEndToEnd, TheCheckRunsOffTheMainThreadAndTheKeypadWaitsForIt) {
    launch("1234");
    select(Tab::journal);
    auto* unlock = lockScreen(Tab::journal);
    ASSERT_NE(unlock, nullptr);
    for (char digit : std::string("1234")) unlock->tapDigit(digit - '0');
    fakes.mainQueue->advance(PinCodeViewController::kCompletionPause);
    EXPECT_TRUE(unlock->isChecking());
    EXPECT_FALSE(unlock->isKeypadEnabled());
    EXPECT_EQ(fakes.backgroundQueue->pendingCount(), 1u) << "the check waits on the background queue";
    EXPECT_TRUE(controller().isLocked());
    fakes.backgroundQueue->drain();
    EXPECT_TRUE(controller().isLocked()) << "the answer comes on the main queue";
    fakes.mainQueue->drain();
    EXPECT_FALSE(controller().isLocked());
    EXPECT_EQ(lockScreen(Tab::journal), nullptr);
}

TEST_F(LockEndToEnd, WrongPinsMakeTheUnlockScreenWaitAndARestartKeepsTheWait) {
    launch("1234");
    select(Tab::journal);
    for (int wrong = 1; wrong <= CredentialPinCodeStorage::kFreeAttempts; ++wrong) {
        auto* unlock = lockScreen(Tab::journal);
        ASSERT_NE(unlock, nullptr);
        EXPECT_EQ(unlock->statusText(), "");
        type(*unlock, "9999");
        ASSERT_NE(alertOver(*unlock), nullptr) << wrong;
        alertOver(*unlock)->tapAction(0);
    }
    auto* unlock = lockScreen(Tab::journal);
    EXPECT_EQ(unlock->statusText(), "Try again in 0:30");
    EXPECT_FALSE(unlock->isKeypadEnabled());
    select(Tab::newRecord);
    EXPECT_EQ(tabs().presentedViewController(), nullptr) << "the new entry stays usable";

    // A restart ten seconds later: the wait goes on where it was.
    app.reset();
    fakes.clock->advance(10);
    launch();
    select(Tab::journal);
    unlock = lockScreen(Tab::journal);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->statusText(), "Try again in 0:20");
    type(*unlock, "1234");
    EXPECT_EQ(unlock->filledDotCount(), 0) << "no digits during the wait";
    EXPECT_TRUE(controller().isLocked());

    fakes.clock->advance(20);
    fakes.mainQueue->advance(20);
    EXPECT_EQ(unlock->statusText(), "");
    type(*unlock, "1234");
    EXPECT_FALSE(controller().isLocked());
    EXPECT_EQ(controller().storedPinCode().pin.failedAttempts, 0) << "the right PIN forgets the wrong ones";
}

TEST_F(LockEndToEnd, APinThatCannotBeStoredIsReportedAndNothingLocks) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
        bool needsPermissions;
    };
    const Case cases[] = {
        {"the lock file is a folder",
         [](const std::filesystem::path& data) {
             std::filesystem::create_directory(data / CredentialFile::kLockFileName);
         },
         false},
        {"a read-only folder",
         [](const std::filesystem::path& data) {
             std::filesystem::permissions(data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (skippedAsSuperuser(c.needsPermissions, c.what)) continue;
        app.reset();
        std::filesystem::remove_all(folder / CredentialFile::kLockFileName);
        launch();
        c.spoil(folder.path());
        auto& password = openPasswordScreen();
        password.didSelectRow({0, 0});
        alertOver(tabs())->tapAction(alertOver(tabs())->defaultActionIndex());
        fakes.settle();
        type(*password.pinCodeScreen(), "1234");
        type(*password.pinCodeScreen(), "1234");
        auto* failure = alertOver(tabs());
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->title(), localizedText("PinCode", "pinNotSetTitle"));
        EXPECT_THAT(failure->message(), ::testing::HasSubstr(CredentialFile::kLockFileName));
        failure->tapAction(0);
        EXPECT_EQ(password.tableDataSource()->cell({0, 0}).valueText, localizedText("Settings", "off"));
        EXPECT_FALSE(controller().isLocked());
        select(Tab::journal);
        EXPECT_EQ(lockScreen(Tab::journal), nullptr);
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    }
}

}  // namespace
}  // namespace purso::testing

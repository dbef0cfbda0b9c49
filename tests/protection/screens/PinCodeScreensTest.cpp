#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/LockableNavigationController.h"
#include "kit/TabBarController.h"
#include "kit/TableViewController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "protection/screens/BiometryUnlockPinCodeViewController.h"
#include "protection/screens/LockScreen.h"
#include "protection/screens/PasswordSettingViewController.h"
#include "protection/screens/PinCodeViewController.h"
#include "support/FakeBiometricAuthService.h"
#include "support/ManualMainQueue.h"
#include "text/LocalizedText.h"

namespace purso::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a verifier made from `pin` looks like in these tests; the fake check compares with it.
StoredPinCode kept(const std::string& pin) {
    return {"verifier of " + pin, static_cast<int>(pin.size())};
}
bool fakeMatches(const StoredPinCode& stored, std::string_view pin) {
    return stored.verifier == "verifier of " + std::string(pin);
}
// The fake check, answering later on the main queue as the application's does.
PinCodeScreen::PinCodeVerifier fakeVerifier(MainQueue& queue) {
    return [&queue](const StoredPinCode& stored, std::string_view pin, PinCodeScreen::PinCheckCompletion answer) {
        PinCheck check{fakeMatches(stored, pin) ? PinCheck::Outcome::matches : PinCheck::Outcome::wrong,
                       PinReading::of(stored)};
        queue.async([check, answer] { answer(check); });
    };
}

// A check that waits for the test to answer it.
struct HeldCheck {
    PinCodeScreen::PinCodeVerifier verifier() {
        return [this](const StoredPinCode&, std::string_view pin, PinCodeScreen::PinCheckCompletion answer) {
            pins.emplace_back(pin);
            held.push_back(std::move(answer));
        };
    }
    void answer(PinCheck::Outcome outcome, PinReading reading) {
        if (held.empty()) return ADD_FAILURE() << "no check was asked for";
        auto completion = std::move(held.front());
        held.erase(held.begin());
        completion({outcome, std::move(reading)});
    }
    std::vector<std::string> pins;
    std::vector<PinCodeScreen::PinCheckCompletion> held;
};

struct SetPinLog final : PinCodeScreen::SetPinDelegate {
    void pinCodeScreenDidSetPin(std::string_view pin) override { pins.emplace_back(pin); }
    void pinCodeScreenDidCancelSetting(PinCodeViewController&) override { ++cancels; }
    std::vector<std::string> pins;
    int cancels = 0;
};

struct UnlockLog final : PinCodeScreen::UnlockDelegate {
    void pinCodeScreenDidUnlock(PinCodeViewController&) override { events.push_back("unlock"); }
    void pinCodeScreenDidCancel(PinCodeViewController&) override { events.push_back("cancel"); }
    void pinCodeScreenDidTapRightKey(PinCodeViewController&) override { events.push_back("rightKey"); }
    void pinCodeScreenDidAppear(PinCodeViewController&) override { events.push_back("appear"); }
    std::vector<std::string> events;
};

// The service's answer as the screens see it, as the main controller passes it on.
BiometricAuthService::Completion asScreensSee(BiometryUnlockPinScreen::Delegate::Completion completion) {
    return [completion = std::move(completion)](BiometricAuthService::Result result) {
        if (result.succeeded) return completion({});
        completion(std::unexpected(result.error));
    };
}

// The screens' biometric check over a fake service that waits for the test to answer.
struct HeldBiometry final : BiometryUnlockPinScreen::Delegate {
    BiometryCheck authenticateWithBiometry(Completion completion) override {
        return service.authenticate(asScreensSee(std::move(completion)));
    }
    // Answers the oldest running check.
    void answer(BiometryCheckResult result) {
        const auto running = service.running();
        if (running.empty()) return ADD_FAILURE() << "no biometric check runs";
        service.answer(running.front(), {.succeeded = result.has_value(), .error = result ? "" : result.error()});
    }
    FakeBiometricAuthService service;
};

class PinCodeScreenTest : public ::testing::Test {
protected:
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
        return screen;
    }
    std::shared_ptr<PinCodeViewController> newPinScreen() {
        auto screen = std::make_shared<PinCodeViewController>(
            PinCodeScreen::Input{PinCodeScreen::Purpose::setPin({4, "first", "again"})}, nullptr, queue);
        screen->setPinDelegate = &setPinLog;
        return show(screen);
    }
    std::shared_ptr<BiometryUnlockPinCodeViewController> unlockScreen(
        const std::string& pin, BiometryType biometry = BiometryType::none, bool cancelable = false) {
        return unlockScreenFor(kept(pin), fakeVerifier(queue), biometry, cancelable);
    }
    std::shared_ptr<BiometryUnlockPinCodeViewController> unlockScreenFor(
        const StoredPinCode& pinCode, PinCodeScreen::PinCodeVerifier verifier,
        BiometryType biometry = BiometryType::none, bool cancelable = false) {
        auto screen = std::make_shared<BiometryUnlockPinCodeViewController>(
            PinCodeScreen::UnlockConfiguration{pinCode, "unlock", cancelable}, biometry, std::move(verifier),
            queue);
        screen->unlockDelegate = &unlockLog;
        screen->delegate = &biometry_;
        return show(screen);
    }
    // Types the digits and lets the pause after a full entry pass.
    void type(PinCodeViewController& screen, const std::string& digits) {
        for (char digit : digits) screen.tapDigit(digit - '0');
        queue.advance(PinCodeViewController::kCompletionPause);
    }
    static AlertController* alertOver(const ViewController& screen) {
        return dynamic_cast<AlertController*>(screen.presentedViewController());
    }

    ManualMainQueue queue;
    Window window;
    SetPinLog setPinLog;
    UnlockLog unlockLog;
    HeldBiometry biometry_;
};

TEST_F(PinCodeScreenTest, ANewPinTypedTwiceAlikeIsReportedOnce) {
    auto screen = newPinScreen();
    EXPECT_EQ(screen->title(), "first");
    type(*screen, "1234");
    EXPECT_EQ(screen->title(), "again");
    EXPECT_EQ(screen->filledDotCount(), 0);
    EXPECT_TRUE(setPinLog.pins.empty());
    type(*screen, "1234");
    EXPECT_THAT(setPinLog.pins, ElementsAre("1234"));
    EXPECT_EQ(screen->filledDotCount(), 0) << "the digits are forgotten";
    type(*screen, "1234");
    EXPECT_EQ(setPinLog.pins.size(), 1u) << "the screen's work is done";
}

// A new PIN is given up by the cancel key or Escape, at the first entry or the confirmation:
// nothing is reported but the cancel, and the screen takes nothing more.
TEST_F(PinCodeScreenTest, ANewPinCanBeGivenUpAtEitherEntry) {
    const struct Case {
        const char* name;
        bool confirming;       // the first entry was typed in full
        const char* digits;    // typed of the entry at hand
        bool byEscape;
    } cases[] = {
        {"the cancel key, nothing typed", false, "", false},
        {"Escape, two digits typed", false, "12", true},
        {"the cancel key, confirming", true, "", false},
        {"Escape, confirming with two digits", true, "12", true},
    };
    for (const auto& c : cases) {
        setPinLog = {};
        auto screen = newPinScreen();
        if (c.confirming) type(*screen, "1234");
        for (const char* digit = c.digits; *digit; ++digit) screen->tapDigit(*digit - '0');
        EXPECT_EQ(screen->isConfirming(), c.confirming) << c.name;
        if (c.byEscape)
            EXPECT_TRUE(screen->pressKey(KeyEvent::named(KeyEvent::Key::escape))) << c.name;
        else
            screen->tapBottomLeftKey();
        EXPECT_EQ(setPinLog.cancels, 1) << c.name;
        EXPECT_EQ(screen->filledDotCount(), 0) << c.name << ": the digits are forgotten";
        EXPECT_FALSE(screen->isConfirming()) << c.name;
        type(*screen, "1234");
        type(*screen, "1234");
        screen->tapBottomLeftKey();
        EXPECT_TRUE(setPinLog.pins.empty()) << c.name;
        EXPECT_EQ(setPinLog.cancels, 1) << c.name << ": the screen's work is done";
    }
}

TEST_F(PinCodeScreenTest, TwoDifferentEntriesStartOverAfterTheAlert) {
    auto screen = newPinScreen();
    type(*screen, "1234");
    type(*screen, "4321");
    auto* alert = alertOver(*screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), localizedText("PinCode", "codeAndConfirmationDoNotMatch"));
    EXPECT_EQ(screen->rejectedEntryCount(), 1) << "the window shakes the dots";
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "OK");
    screen->tapBackspace();
    EXPECT_EQ(screen->filledDotCount(), 4) << "the alert holds the input";

    alert->tapAction(0);
    EXPECT_EQ(screen->title(), "first");
    EXPECT_FALSE(screen->isConfirming());
    EXPECT_EQ(screen->filledDotCount(), 0);
    type(*screen, "5678");
    type(*screen, "5678");
    EXPECT_THAT(setPinLog.pins, ElementsAre("5678"));
}

TEST_F(PinCodeScreenTest, TheKeypadRestsForThePauseAfterAFullEntry) {
    auto screen = newPinScreen();
    for (int digit : {1, 2, 3, 4}) screen->tapDigit(digit);
    EXPECT_FALSE(screen->isKeypadEnabled());
    screen->tapDigit(5);
    screen->tapBackspace();
    EXPECT_EQ(screen->filledDotCount(), 4);
    queue.advance(0.29);
    EXPECT_FALSE(screen->isConfirming());
    queue.advance(0.01);
    EXPECT_TRUE(screen->isKeypadEnabled());
    EXPECT_TRUE(screen->isConfirming());
}

TEST_F(PinCodeScreenTest, BackspaceTakesTheLastDigitAndNothingFromAnEmptyEntry) {
    auto screen = newPinScreen();
    screen->tapBottomRightKey();
    EXPECT_EQ(screen->filledDotCount(), 0);
    screen->tapDigit(7);
    screen->tapDigit(8);
    screen->tapBottomRightKey();
    EXPECT_EQ(screen->filledDotCount(), 1);
}

TEST_F(PinCodeScreenTest, AWrongPinAlertsAndOkClearsTheDots) {
    auto screen = unlockScreen("123456");
    EXPECT_EQ(screen->dotCount(), 6);
    type(*screen, "1234");
    EXPECT_EQ(alertOver(*screen), nullptr) << "a stored PIN of six digits takes six";
    type(*screen, "99");
    auto* alert = alertOver(*screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), localizedText("PinCode", "invalidCode"));
    EXPECT_EQ(screen->rejectedEntryCount(), 1);
    EXPECT_EQ(alert->actions()[0].title, "OK");
    alert->tapAction(0);
    EXPECT_EQ(screen->filledDotCount(), 0);
    type(*screen, "123456");
    EXPECT_THAT(unlockLog.events, ElementsAre("appear", "unlock"));
}

TEST_F(PinCodeScreenTest, CornerKeysFollowThePurpose) {
    using Kind = PinCodeKey::Kind;
    EXPECT_EQ(newPinScreen()->bottomLeftKey().text, localizedText("Common", "cancel"));
    EXPECT_EQ(newPinScreen()->bottomRightKey().kind, Kind::backspace);
    EXPECT_EQ(unlockScreen("1234")->bottomLeftKey().kind, Kind::none);

    auto cancelable = unlockScreen("1234", BiometryType::none, true);
    EXPECT_EQ(cancelable->bottomLeftKey().text, localizedText("Common", "cancel"));
    cancelable->tapBottomLeftKey();
    EXPECT_THAT(unlockLog.events, ElementsAre("appear", "appear", "cancel"));
}

TEST_F(PinCodeScreenTest, TheBiometryKeyAndTheCheckOnAppearanceFollowTheBiometryType) {
    const struct Case {
        BiometryType type;
        PinCodeKey::Kind kind;
        const char* image;
        bool tappable;
        bool checksOnAppearance;
    } cases[] = {
        {BiometryType::faceID, PinCodeKey::Kind::image, "faceid", false, true},
        {BiometryType::touchID, PinCodeKey::Kind::image, "touchid", true, true},
        {BiometryType::fingerprint, PinCodeKey::Kind::image, "fingerprint", true, true},
        {BiometryType::none, PinCodeKey::Kind::none, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        // The screen before leaves the window, and its check ends with it.
        auto screen = unlockScreen("1234", c.type);
        EXPECT_EQ(screen->bottomRightKey().kind, c.kind);
        EXPECT_EQ(screen->bottomRightKey().imageName, c.image);
        EXPECT_EQ(screen->bottomRightKey().enabled, c.tappable);
        EXPECT_EQ(biometry_.service.running().size(), c.checksOnAppearance ? 1u : 0u);
        if (c.checksOnAppearance) biometry_.answer(std::unexpected("cancelled"));
        screen->tapBottomRightKey();
        EXPECT_EQ(biometry_.service.running().size(), c.tappable ? 1u : 0u);
    }
}

TEST_F(PinCodeScreenTest, AFailedBiometricCheckStaysAndOneThatPassesUnlocks) {
    auto screen = unlockScreen("1234", BiometryType::touchID);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    biometry_.answer(std::unexpected("no match"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("no match"));
    EXPECT_THAT(unlockLog.events, ElementsAre("appear"));

    screen->tapDigit(1);
    EXPECT_EQ(screen->filledDotCount(), 1) << "the PIN can still be typed";
    screen->tapBottomRightKey();
    biometry_.answer({});
    EXPECT_THAT(unlockLog.events, ElementsAre("appear", "rightKey", "unlock"));
}

TEST_F(PinCodeScreenTest, TheKeypadWaitsForTheCheckAndAScreenThatWentAwayIgnoresItsAnswer) {
    HeldCheck check;
    auto screen = unlockScreenFor(kept("1234"), check.verifier());
    type(*screen, "1234");
    EXPECT_THAT(check.pins, ElementsAre("1234"));
    EXPECT_TRUE(screen->isChecking());
    EXPECT_FALSE(screen->isKeypadEnabled()) << "no digits while the PIN is checked";
    screen->tapDigit(5);
    screen->tapBackspace();
    EXPECT_EQ(screen->filledDotCount(), 4);
    EXPECT_THAT(unlockLog.events, ElementsAre("appear"));
    check.answer(PinCheck::Outcome::matches, PinReading::of(kept("1234")));
    EXPECT_THAT(unlockLog.events, ElementsAre("appear", "unlock"));

    // The screen is taken away (another screen in its place) before the answer comes.
    unlockLog.events.clear();
    auto second = unlockScreenFor(kept("1234"), check.verifier());
    type(*second, "1234");
    show(std::make_shared<TableViewController>());
    check.answer(PinCheck::Outcome::matches, PinReading::of(kept("1234")));
    EXPECT_THAT(unlockLog.events, ElementsAre("appear")) << "nothing is reported from a screen that went away";
    EXPECT_EQ(second->filledDotCount(), 0);
    EXPECT_FALSE(second->isChecking());
}

TEST_F(PinCodeScreenTest, TheWaitAfterWrongPinsCountsDownAndTakesNoDigitsMeanwhile) {
    HeldCheck check;
    auto screen = unlockScreenFor(kept("1234"), check.verifier());
    EXPECT_EQ(screen->statusText(), "");
    type(*screen, "0000");
    auto waiting = kept("1234");
    waiting.failedAttempts = 5;
    waiting.waitSeconds = waiting.waitLength = 300;
    check.answer(PinCheck::Outcome::wrong, PinReading::of(waiting));
    ASSERT_NE(alertOver(*screen), nullptr);
    EXPECT_EQ(alertOver(*screen)->message(), localizedText("PinCode", "invalidCode"));
    alertOver(*screen)->tapAction(0);
    EXPECT_EQ(screen->statusText(), localizedFormat("PinCode", "tryAgainIn", {std::string("5:00")}));
    EXPECT_EQ(screen->statusText(), "Try again in 5:00");
    EXPECT_FALSE(screen->isKeypadEnabled());
    screen->tapDigit(1);
    EXPECT_EQ(screen->filledDotCount(), 0) << "no digits during the wait";
    queue.advance(1);
    EXPECT_EQ(screen->statusText(), "Try again in 4:59");
    queue.advance(298.5);
    EXPECT_EQ(screen->statusText(), "Try again in 0:01");
    queue.advance(0.5);
    EXPECT_EQ(screen->statusText(), "");
    EXPECT_TRUE(screen->isKeypadEnabled());

    // The check may still find the wait running (the clock): the screen waits what it says.
    type(*screen, "1234");
    waiting.waitSeconds = 3600;
    check.answer(PinCheck::Outcome::waiting, PinReading::of(waiting));
    EXPECT_EQ(alertOver(*screen), nullptr);
    EXPECT_EQ(screen->filledDotCount(), 0);
    EXPECT_EQ(screen->statusText(), "Try again in 1:00:00");

    // A screen made while a wait runs counts it down from its appearance.
    waiting.waitSeconds = 29.5;
    auto later = unlockScreenFor(waiting, check.verifier());
    EXPECT_EQ(later->statusText(), "Try again in 0:30");
    EXPECT_FALSE(later->isKeypadEnabled());
    queue.advance(0.5);
    EXPECT_EQ(later->statusText(), "Try again in 0:29");
    queue.advance(29);
    EXPECT_TRUE(later->isKeypadEnabled());
}

TEST_F(PinCodeScreenTest, APinThatCannotBeReadSaysWhyAndEachEntryTriesAgain) {
    HeldCheck check;
    auto screen = unlockScreenFor(*PinReading::unreadable("no permission").toUnlock(), check.verifier());
    EXPECT_EQ(screen->statusText(), localizedFormat("PinCode", "pinUnreadable", {std::string("no permission")}));
    EXPECT_THAT(screen->statusText(), ::testing::HasSubstr("stays locked"));
    EXPECT_EQ(screen->dotCount(), PinReading::kUnreadableLength);
    EXPECT_TRUE(screen->isKeypadEnabled()) << "each entry reads again";

    type(*screen, "1234");
    check.answer(PinCheck::Outcome::unreadable, PinReading::unreadable("an input/output error"));
    EXPECT_THAT(screen->statusText(), ::testing::HasSubstr("an input/output error"));
    EXPECT_EQ(screen->filledDotCount(), 0);
    EXPECT_EQ(screen->rejectedEntryCount(), 1);

    // Readable again: a PIN of six digits, and the next entry is checked as usual.
    type(*screen, "1234");
    check.answer(PinCheck::Outcome::wrong, PinReading::of(kept("123456")));
    EXPECT_EQ(screen->statusText(), "");
    EXPECT_EQ(screen->dotCount(), 6);
    alertOver(*screen)->tapAction(0);
    type(*screen, "123456");
    check.answer(PinCheck::Outcome::matches, PinReading::of(kept("123456")));
    EXPECT_THAT(unlockLog.events, ElementsAre("appear", "unlock"));
}

// The owner of the lockable stacks: the application's lock over a kept PIN.
struct FakeLockOwner final : LockableFlow::DataSource, LockableFlow::ActionDelegate {
    std::optional<StoredPinCode> pinCodeToUnlock() override { return locked ? pin : std::nullopt; }
    BiometryType availableBiometryType() override { return biometry; }
    // Through the service when there is one, else answered at once.
    BiometryCheck authenticateWithBiometry(BiometryCompletion completion) override {
        if (service) return service->authenticate(asScreensSee(std::move(completion)));
        completion(biometryResult);
        return {};
    }
    void didUnlock() override { locked = false; }
    std::optional<StoredPinCode> pin = kept("1234");
    bool locked = true;
    BiometryType biometry = BiometryType::none;
    BiometryCheckResult biometryResult = std::unexpected("no match");
    FakeBiometricAuthService* service = nullptr;
};

TEST_F(PinCodeScreenTest, ALockedStackShowsTheUnlockScreenUntilUnlockedOrThePinIsGone) {
    FakeLockOwner owner;
    auto tabs = std::make_shared<TabBarController>();
    auto stack = std::make_shared<LockableNavigationController>(std::make_shared<TableViewController>());
    stack->lockDataSource = &owner;
    stack->lockActionDelegate = &owner;
    stack->unlockScreenFactory = lockScreenFactory(fakeVerifier(queue), queue);
    tabs->setViewControllers({std::make_shared<TableViewController>(), stack});
    show(tabs);
    const auto reselect = [&] {
        tabs->setSelectedIndex(0);
        tabs->setSelectedIndex(1);
    };

    reselect();
    auto* screen = dynamic_cast<PinCodeViewController*>(stack->unlockScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), localizedText("PinCode", "unlockTitle"));
    EXPECT_EQ(screen->bottomLeftKey().kind, PinCodeKey::Kind::none) << "the lock cannot be cancelled";
    type(*screen, "1234");
    EXPECT_FALSE(owner.locked);
    EXPECT_EQ(stack->unlockScreen(), nullptr);

    owner.locked = true;
    reselect();
    screen = dynamic_cast<PinCodeViewController*>(stack->unlockScreen());
    ASSERT_NE(screen, nullptr);
    for (int digit : {1, 2, 3, 4}) screen->tapDigit(digit);
    owner.pin.reset();  // removed by other means during the pause
    reselect();
    EXPECT_EQ(stack->unlockScreen(), nullptr);
    queue.advance(PinCodeViewController::kCompletionPause);
    EXPECT_TRUE(owner.locked) << "a screen that has gone reports nothing";

    owner.pin = kept("1234");
    owner.biometry = BiometryType::fingerprint;
    owner.biometryResult = {};
    reselect();
    EXPECT_FALSE(owner.locked) << "the check on appearance passed";
    EXPECT_EQ(stack->unlockScreen(), nullptr);
}

TEST_F(PinCodeScreenTest, OnlyTheUnlockScreenOnScreenHoldsABiometricCheck) {
    FakeBiometricAuthService service;
    FakeLockOwner owner;
    owner.biometry = BiometryType::fingerprint;
    owner.service = &service;
    auto tabs = std::make_shared<TabBarController>();
    std::vector<std::shared_ptr<LockableNavigationController>> stacks;
    for (int i = 0; i < 2; ++i) {
        auto stack = std::make_shared<LockableNavigationController>(std::make_shared<TableViewController>());
        stack->lockDataSource = &owner;
        stack->lockActionDelegate = &owner;
        stack->unlockScreenFactory = lockScreenFactory(fakeVerifier(queue), queue);
        stacks.push_back(stack);
    }
    tabs->setViewControllers({std::make_shared<TableViewController>(), stacks[0], stacks[1]});
    show(tabs);

    tabs->setSelectedIndex(1);
    EXPECT_THAT(service.log, ElementsAre("start 1"));
    tabs->setSelectedIndex(2);
    EXPECT_THAT(service.log, ElementsAre("start 1", "end 1", "start 2")) << "the hidden tab's check ends first";
    EXPECT_FALSE(service.match(1)) << "an ended check is never answered";
    EXPECT_TRUE(owner.locked);

    tabs->setSelectedIndex(1);
    EXPECT_THAT(service.log, ElementsAre("start 1", "end 1", "start 2", "end 2", "start 3"))
        << "a screen back on screen checks again";
    dynamic_cast<PinCodeViewController&>(*stacks[0]->unlockScreen()).tapBottomRightKey();
    EXPECT_EQ(service.log.size(), 5u) << "the key asks nothing more while the check runs";

    ASSERT_TRUE(service.match(3));
    EXPECT_FALSE(owner.locked);
    EXPECT_EQ(stacks[0]->unlockScreen(), nullptr) << "the screen on screen was taken away";
    EXPECT_THAT(service.running(), IsEmpty());
    tabs->setSelectedIndex(2);
    EXPECT_EQ(stacks[1]->unlockScreen(), nullptr);
    EXPECT_EQ(service.log.size(), 5u);
}

TEST_F(PinCodeScreenTest, AnUnlockScreenThatLeavesOrGoesEndsItsCheck) {
    const auto fingerprintScreen = [&](bool cancelable) {
        auto screen = std::make_shared<BiometryUnlockPinCodeViewController>(
            PinCodeScreen::UnlockConfiguration{kept("1234"), "unlock", cancelable}, BiometryType::fingerprint,
            fakeVerifier(queue), queue);
        screen->delegate = &biometry_;
        return screen;
    };
    // Replaced in the window (kept, so that only its leaving can end the check).
    const auto replaced = unlockScreen("1234", BiometryType::fingerprint);
    newPinScreen();
    // Dismissed.
    const auto dismissed = fingerprintScreen(true);
    auto presenter = show(std::make_shared<TableViewController>());
    presenter->present(dismissed, false);
    presenter->dismiss(false);
    // Destroyed with the window that showed it, without leaving the screen first.
    {
        Window other;
        other.setRootViewController(fingerprintScreen(false));
        other.makeKeyAndVisible();
    }
    // Not on screen: its key asks for nothing.
    fingerprintScreen(false)->tapBottomRightKey();
    EXPECT_THAT(biometry_.service.log, ElementsAre("start 1", "end 1", "start 2", "end 2", "start 3", "end 3"));
}

// The password setting's owner: the kept PIN and what was asked of the core.
struct FakePasswordOwner final : PasswordSettingScreen::DataSource, PasswordSettingScreen::ActionDelegate {
    explicit FakePasswordOwner(MainQueue& queue) : verifier(fakeVerifier(queue)) {}
    PinReading storedPinCode() override { return stored ? PinReading::of(*stored) : PinReading::none(); }
    BiometryType availableBiometryType() override { return BiometryType::none; }
    std::expected<void, std::string> storePinCode(const std::optional<std::string>& pin) override {
        actions.push_back(pin ? "store " + *pin : "remove");
        if (failure) return std::unexpected(*failure);
        stored = pin ? std::optional(kept(*pin)) : std::nullopt;
        return {};
    }
    void lock() override { actions.push_back("lock"); }
    void unlock() override { actions.push_back("unlock"); }
    void pinCodeMatches(const StoredPinCode& s, std::string_view pin, PinCheckCompletion completion) override {
        verifier(s, pin, std::move(completion));
    }
    BiometryCheck authenticateWithBiometry(BiometryCompletion completion) override {
        completion(std::unexpected("none"));
        return {};
    }
    PinCodeScreen::PinCodeVerifier verifier;
    std::optional<StoredPinCode> stored;
    std::optional<std::string> failure;  // why every change fails
    std::vector<std::string> actions;
};

class PasswordSettingTest : public PinCodeScreenTest {
protected:
    void SetUp() override {
        screen->dataSource = &owner;
        screen->actionDelegate = &owner;
        show(screen);
    }
    std::string rowValue() const { return screen->tableDataSource()->cell({0, 0}).valueText.value_or(""); }

    FakePasswordOwner owner{queue};
    std::shared_ptr<PasswordSettingViewController> screen =
        std::make_shared<PasswordSettingViewController>(queue);
};

TEST_F(PasswordSettingTest, TurningThePinOnAsksForItTwiceThenStoresItAndLocks) {
    EXPECT_EQ(screen->tableDataSource()->cell({0, 0}).title, localizedText("Settings", "password"));
    EXPECT_EQ(rowValue(), localizedText("Settings", "off"));
    screen->didSelectRow({0, 0});
    auto* reminder = alertOver(*screen);
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->title(), localizedText("PinCode", "attention"));
    EXPECT_EQ(reminder->message(), localizedText("PinCode", "pleaseRememberThePassword"));
    ASSERT_EQ(reminder->actions().size(), 2u);
    EXPECT_EQ(reminder->actions()[0].style, AlertAction::Style::cancel);
    EXPECT_EQ(reminder->defaultActionIndex(), 1) << "Enter goes on";
    reminder->tapAction(1);

    auto* pinScreen = screen->pinCodeScreen();
    ASSERT_NE(pinScreen, nullptr);
    EXPECT_EQ(pinScreen->title(), localizedText("PinCode", "setPinTitle"));
    EXPECT_EQ(pinScreen->dotCount(), 4);
    type(*pinScreen, "1234");
    EXPECT_EQ(pinScreen->title(), localizedText("PinCode", "confirmTitle"));
    type(*pinScreen, "1234");
    EXPECT_THAT(owner.actions, ElementsAre("store 1234", "lock"));
    EXPECT_EQ(screen->pinCodeScreen(), nullptr);
    EXPECT_EQ(rowValue(), localizedText("Settings", "on"));
}

// Turning the PIN on can be left at every step, storing nothing: Escape on the reminder, the
// cancel key at the first entry and at the confirmation.
TEST_F(PasswordSettingTest, TurningThePinOnCanBeLeftAtEveryStep) {
    const auto escape = KeyEvent::named(KeyEvent::Key::escape);
    const struct Case {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"Escape on the reminder", [&] { EXPECT_TRUE(alertOver(*screen)->pressKey(escape)); }},
        {"the cancel key at the first entry", [&] {
             alertOver(*screen)->pressKey(KeyEvent::named(KeyEvent::Key::enter));
             ASSERT_NE(screen->pinCodeScreen(), nullptr);
             screen->pinCodeScreen()->tapDigit(1);
             screen->pinCodeScreen()->tapBottomLeftKey();
         }},
        {"Escape at the confirmation", [&] {
             alertOver(*screen)->tapAction(1);
             ASSERT_NE(screen->pinCodeScreen(), nullptr);
             type(*screen->pinCodeScreen(), "1234");
             ASSERT_TRUE(screen->pinCodeScreen()->isConfirming());
             EXPECT_TRUE(screen->pinCodeScreen()->pressKey(escape));
         }},
    };
    for (const auto& c : cases) {
        screen->didSelectRow({0, 0});
        ASSERT_NE(alertOver(*screen), nullptr) << c.name;
        c.leave();
        EXPECT_EQ(alertOver(*screen), nullptr) << c.name;
        EXPECT_EQ(screen->pinCodeScreen(), nullptr) << c.name;
        EXPECT_EQ(screen->presentedViewController(), nullptr) << c.name << ": nothing left over the screen";
        EXPECT_THAT(owner.actions, IsEmpty()) << c.name;
        EXPECT_EQ(rowValue(), localizedText("Settings", "off")) << c.name;
    }
}

TEST_F(PasswordSettingTest, TurningThePinOffAsksForItAndCanBeCancelled) {
    owner.stored = kept("1234");
    screen->reloadData();
    screen->didSelectRow({0, 0});
    ASSERT_NE(screen->pinCodeScreen(), nullptr);
    screen->pinCodeScreen()->tapBottomLeftKey();
    EXPECT_EQ(screen->pinCodeScreen(), nullptr);
    EXPECT_THAT(owner.actions, IsEmpty());
    EXPECT_EQ(rowValue(), localizedText("Settings", "on"));

    screen->didSelectRow({0, 0});
    type(*screen->pinCodeScreen(), "1234");
    EXPECT_THAT(owner.actions, ElementsAre("remove", "unlock"));
    EXPECT_EQ(screen->pinCodeScreen(), nullptr);
    EXPECT_EQ(rowValue(), localizedText("Settings", "off"));
}

TEST_F(PasswordSettingTest, APinThatCannotBeStoredOrRemovedSaysWhyAndChangesNothing) {
    owner.failure = "the disk is full";
    screen->didSelectRow({0, 0});
    alertOver(*screen)->tapAction(1);
    type(*screen->pinCodeScreen(), "1234");
    type(*screen->pinCodeScreen(), "1234");
    EXPECT_THAT(owner.actions, ElementsAre("store 1234")) << "a PIN that was not kept does not lock";
    EXPECT_EQ(screen->pinCodeScreen(), nullptr);
    auto* alert = alertOver(*screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), localizedText("PinCode", "pinNotSetTitle"));
    EXPECT_THAT(alert->message(), ::testing::HasSubstr("the disk is full"));
    EXPECT_EQ(rowValue(), localizedText("Settings", "off"));
    alert->tapAction(0);
    EXPECT_EQ(alertOver(*screen), nullptr);

    owner.stored = kept("1234");
    owner.actions.clear();
    screen->reloadData();
    screen->didSelectRow({0, 0});
    type(*screen->pinCodeScreen(), "1234");
    EXPECT_THAT(owner.actions, ElementsAre("remove"));
    alert = alertOver(*screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), localizedText("PinCode", "pinNotRemovedTitle"));
    EXPECT_THAT(alert->message(), ::testing::HasSubstr("the disk is full"));
    EXPECT_EQ(rowValue(), localizedText("Settings", "on"));
}

}  // namespace
}  // namespace purso::testing

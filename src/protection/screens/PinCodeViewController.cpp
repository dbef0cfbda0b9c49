#include "protection/screens/PinCodeViewController.h"

#include <algorithm>
#include <cmath>

#include "kit/alerts/AlertController.h"
#include "layout/PinCodeKeypadLayout.h"
#include "layout/SlotFrameCalculator.h"
#include "platform/MainQueue.h"
#include "text/LocalizedText.h"

namespace purso {

namespace {

// Overwrites digits before they are let go, so no copy of a PIN outlives its use.
template <class Container>
void wipe(Container& digits) {
    volatile auto* data = digits.data();
    for (std::size_t i = 0; i < digits.size(); ++i) data[i] = 0;
    digits.clear();
}

std::string pinText(const std::vector<int>& digits) {
    std::string text;
    text.reserve(digits.size());
    for (int digit : digits) text.push_back(static_cast<char>('0' + digit));
    return text;
}

// The share of a key's size left between keys.
constexpr double kKeyGap = 0.25;

// Whole seconds, rounded up, as "m:ss" (or "h:mm:ss" from an hour on).
std::string countdownText(double seconds) {
    const auto whole = static_cast<long long>(std::ceil(seconds));
    const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    const auto twoDigits = [](long long value) {
        return std::string(value < 10 ? "0" : "") + std::to_string(value);
    };
    if (hours > 0) return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(rest);
    return std::to_string(minutes) + ":" + twoDigits(rest);
}

}  // namespace

PinCodeViewController::PinCodeViewController(PinCodeScreen::Input input,
                                             PinCodeScreen::PinCodeVerifier verifier, MainQueue& mainQueue)
    : input(std::move(input)), verifier_(std::move(verifier)), mainQueue_(mainQueue) {
    if (const auto* setPin = this->input.purpose.setPinConfiguration()) setTitle(setPin->title);
    if (const auto* unlock = this->input.purpose.unlockConfiguration()) {
        setTitle(unlock->title);
        current_ = unlock->pinCode;
        waitLeft_ = std::max(current_.waitSeconds, 0.0);
    }
}

PinCodeViewController::~PinCodeViewController() {
    wipe(inputDigits_);
    if (inputToConfirm_) wipe(*inputToConfirm_);
}

int PinCodeViewController::dotCount() const {
    if (const auto* setPin = input.purpose.setPinConfiguration()) return std::max(setPin->lenght, 0);
    if (input.purpose.unlockConfiguration()) return std::max(current_.length, 0);
    return 0;
}

std::string PinCodeViewController::statusText() const {
    if (!input.purpose.unlockConfiguration()) return {};
    if (current_.unreadable) return localizedFormat("PinCode", "pinUnreadable", {*current_.unreadable});
    if (waitLeft_ > 0) return localizedFormat("PinCode", "tryAgainIn", {countdownText(waitLeft_)});
    return {};
}

PinCodeKey PinCodeViewController::bottomLeftKey() const {
    // A new PIN may always be given up; an unlock only when the screen is cancelable.
    const auto* unlock = input.purpose.unlockConfiguration();
    if (unlock && !unlock->cancelable) return {};
    const auto cancel = localizedText("Common", "cancel");
    return {PinCodeKey::Kind::text, cancel, {}, cancel, true};
}

PinCodeKey PinCodeViewController::bottomRightKey() const {
    if (!input.purpose.setPinConfiguration()) return {};
    return {PinCodeKey::Kind::backspace, {}, {}, localizedText("PinCode", "backspace"), true};
}

std::vector<LayoutRect> PinCodeViewController::keyFrames(LayoutSize bounds) {
    std::vector<Slot> slots;
    for (const auto& key : PinCodeKeypadLayout::keys()) slots.push_back(key.slot);
    return SlotFrameCalculator(PinCodeKeypadLayout::keypadConfiguration(kKeyGap, kKeyGap))
        .frames(slots, bounds);
}

std::vector<LayoutRect> PinCodeViewController::dotFrames(LayoutSize bounds) const {
    const int count = dotCount();
    if (count == 0) return {};
    return SlotFrameCalculator(PinCodeKeypadLayout::dotsConfiguration(count))
        .frames(PinCodeKeypadLayout::dotSlots(count), bounds);
}

void PinCodeViewController::tapDigit(int digit) {
    if (digit < 0 || digit > 9 || !isKeypadEnabled() || !acceptsInput()) return;
    if (filledDotCount() >= dotCount()) return;
    inputDigits_.push_back(digit);
    if (filledDotCount() == dotCount()) pausing_ = true;
    notify(ScreenChange::Kind::content);
    if (!pausing_) return;
    mainQueue_.asyncAfter(kCompletionPause, [weak = std::weak_ptr(shared_from_this())] {
        auto self = std::static_pointer_cast<PinCodeViewController>(weak.lock());
        if (!self) return;
        // A screen taken away during the pause drops the entry: nothing is reported from it.
        if (self->isVisible())
            self->completeEntry();
        else
            self->startOver();
        self->pausing_ = false;
        self->notify(ScreenChange::Kind::content);
    });
}

void PinCodeViewController::tapBackspace() {
    if (inputDigits_.empty() || !isKeypadEnabled() || !acceptsInput()) return;
    inputDigits_.back() = 0;
    inputDigits_.pop_back();
    notify(ScreenChange::Kind::content);
}

void PinCodeViewController::tapBottomLeftKey() {
    if (bottomLeftKey().kind == PinCodeKey::Kind::none || !acceptsInput()) return;
    auto keepAlive = shared_from_this();
    if (input.purpose.setPinConfiguration()) {
        // Nothing typed so far outlives the screen's work.
        finished_ = true;
        startOver();
        notify(ScreenChange::Kind::content);
        if (setPinDelegate) setPinDelegate->pinCodeScreenDidCancelSetting(*this);
        return;
    }
    if (unlockDelegate) unlockDelegate->pinCodeScreenDidCancel(*this);
}

void PinCodeViewController::tapBottomRightKey() {
    const auto key = bottomRightKey();
    if (key.kind == PinCodeKey::Kind::none || !key.enabled || !acceptsInput()) return;
    if (key.kind == PinCodeKey::Kind::backspace) return tapBackspace();
    auto keepAlive = shared_from_this();
    bottomRightKeyTapped();
    if (unlockDelegate) unlockDelegate->pinCodeScreenDidTapRightKey(*this);
}

bool PinCodeViewController::pressKey(const KeyEvent& event) {
    if (!isVisible() || !acceptsInput() || event.control || event.alt || event.meta) return false;
    switch (event.key) {
        case KeyEvent::Key::character:
            if (event.text.size() != 1 || event.text[0] < '0' || event.text[0] > '9') return false;
            tapDigit(event.text[0] - '0');
            return true;
        case KeyEvent::Key::backspace: tapBackspace(); return true;
        case KeyEvent::Key::escape:
            if (bottomLeftKey().kind == PinCodeKey::Kind::none) return false;
            tapBottomLeftKey();
            return true;
        default: return false;
    }
}

void PinCodeViewController::viewDidAppear(bool /*animated*/) {
    // A wait the screen was made with counts down from its first appearance.
    if (waitLeft_ > 0 && !ticking_) scheduleTick();
    if (unlockDelegate) unlockDelegate->pinCodeScreenDidAppear(*this);
}

void PinCodeViewController::reportUnlock() {
    if (finished_) return;
    finished_ = true;
    wipe(inputDigits_);
    notify(ScreenChange::Kind::content);
    auto keepAlive = shared_from_this();
    if (unlockDelegate) unlockDelegate->pinCodeScreenDidUnlock(*this);
}

void PinCodeViewController::completeEntry() {
    if (finished_) return;
    if (const auto* setPin = input.purpose.setPinConfiguration()) return completeNewPin(*setPin);
    if (const auto* unlock = input.purpose.unlockConfiguration()) return completeUnlock(*unlock);
}

void PinCodeViewController::completeNewPin(const PinCodeScreen::SetPinConfiguration& configuration) {
    if (!inputToConfirm_) {
        inputToConfirm_ = std::move(inputDigits_);
        inputDigits_.clear();
        setTitle(configuration.confirmTitle);
        notify(ScreenChange::Kind::content, true);
        return;
    }
    if (*inputToConfirm_ != inputDigits_) {
        return showAlert(localizedText("PinCode", "codeAndConfirmationDoNotMatch"), [this, configuration] {
            startOver();
            setTitle(configuration.title);
            notify(ScreenChange::Kind::content, true);
        });
    }
    finished_ = true;
    auto pin = pinText(inputDigits_);
    startOver();
    notify(ScreenChange::Kind::content);
    auto keepAlive = shared_from_this();
    if (setPinDelegate) setPinDelegate->pinCodeScreenDidSetPin(pin);
    wipe(pin);
}

void PinCodeViewController::completeUnlock(const PinCodeScreen::UnlockConfiguration& /*configuration*/) {
    if (!verifier_) {
        return showAlert(localizedText("PinCode", "invalidCode"), [this] {
            wipe(inputDigits_);
            notify(ScreenChange::Kind::content);
        });
    }
    auto pin = pinText(inputDigits_);
    checking_ = true;
    notify(ScreenChange::Kind::content);
    verifier_(current_, pin, [weak = std::weak_ptr(shared_from_this())](PinCheck check) {
        auto self = std::static_pointer_cast<PinCodeViewController>(weak.lock());
        if (!self || !self->checking_) return;
        self->checking_ = false;
        // A screen taken away while the PIN was checked reports nothing from it.
        if (!self->isVisible() || self->finished_) {
            self->startOver();
            self->notify(ScreenChange::Kind::content);
            return;
        }
        self->answered(std::move(check));
    });
    wipe(pin);
}

void PinCodeViewController::answered(PinCheck check) {
    using Outcome = PinCheck::Outcome;
    if (auto kept = check.reading.toUnlock()) current_ = std::move(*kept);
    switch (check.outcome) {
        case Outcome::matches:
        // Nothing is kept of a PIN any more: there is nothing left to guard.
        case Outcome::noPin: return reportUnlock();
        case Outcome::wrong:
            startWait(current_.waitSeconds);
            return showAlert(localizedText("PinCode", "invalidCode"), [this] {
                wipe(inputDigits_);
                notify(ScreenChange::Kind::content);
            });
        case Outcome::waiting:
            wipe(inputDigits_);
            return startWait(current_.waitSeconds);
        case Outcome::unreadable:
            wipe(inputDigits_);
            ++rejectedEntryCount_;
            notify(ScreenChange::Kind::content);
            return;
    }
}

void PinCodeViewController::startWait(double seconds) {
    ++waitGeneration_;
    ticking_ = false;
    waitLeft_ = std::max(seconds, 0.0);
    notify(ScreenChange::Kind::content);
    if (waitLeft_ > 0) scheduleTick();
}

void PinCodeViewController::scheduleTick() {
    ticking_ = true;
    // To the next whole second left, so the countdown shows whole seconds.
    double step = waitLeft_ - (std::ceil(waitLeft_) - 1);
    if (step < 0.001 || step > 1) step = 1;
    step = std::min(step, waitLeft_);
    mainQueue_.asyncAfter(step, [weak = std::weak_ptr(shared_from_this()), generation = waitGeneration_, step] {
        auto self = std::static_pointer_cast<PinCodeViewController>(weak.lock());
        if (!self || self->waitGeneration_ != generation) return;
        self->waitLeft_ = std::max(std::round((self->waitLeft_ - step) * 1000) / 1000, 0.0);
        self->notify(ScreenChange::Kind::content);
        if (self->waitLeft_ > 0)
            self->scheduleTick();
        else
            self->ticking_ = false;
    });
}

void PinCodeViewController::showAlert(const std::string& message, std::function<void()> then) {
    ++rejectedEntryCount_;
    notify(ScreenChange::Kind::content);
    auto alert = std::make_shared<AlertController>("", message);
    // The alert is answered while the screen may already be gone: its follow-up then does nothing.
    alert->addAction({localizedText("Common", "ok"), AlertAction::Style::default_,
                      [weak = std::weak_ptr(shared_from_this()), then = std::move(then)] {
                          if (weak.lock()) then();
                      }});
    present(std::move(alert), true);
}

void PinCodeViewController::startOver() {
    wipe(inputDigits_);
    if (inputToConfirm_) wipe(*inputToConfirm_);
    inputToConfirm_.reset();
}

}  // namespace purso

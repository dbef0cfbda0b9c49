#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/CanHandleKeyPresses.h"
#include "kit/ViewController.h"
#include "layout/LayoutGeometry.h"
#include "protection/screens/PinCodeScreen.h"

namespace purso {

class MainQueue;

// One of the two keys at the bottom corners of the PIN keypad, as the front end draws it.
struct PinCodeKey {
    enum class Kind {
        none,       // no key in that place
        text,       // a text key (cancel)
        backspace,  // takes the last digit back
        image       // a key showing the platform image `imageName` (the biometry key)
    };

    Kind kind = Kind::none;
    std::string text;       // a text key's title
    std::string imageName;  // an image key's image
    std::string accessibleName;
    bool enabled = false;

    friend bool operator==(const PinCodeKey&, const PinCodeKey&) = default;
};

// The PIN screen: a title, a row of dots (as many as the PIN has digits, those typed filled) and
// a keypad of digits with a key in each bottom corner. In the setPin purpose a new PIN is typed
// and then typed again; two alike are reported to the setPinDelegate; the cancel key (bottom
// left) or Escape gives the new PIN up at either entry. In the unlock purpose the
// typed PIN is checked with the verifier against what is kept of the stored one. A full entry
// is completed after a pause of 0.3 s on the main queue, during which the keypad takes nothing;
// a mismatch or a wrong PIN shows an alert whose "OK" starts the entry over. Typed digits are
// wiped as soon as they are no longer needed.
//
// The verifier answers later (the check runs away from the main thread); the keypad takes
// nothing until it has, and a screen that is no longer shown by then drops the answer. Each
// answer brings what is kept of the PIN now: while the wait after wrong PINs runs, the keypad
// takes nothing and the status line counts down ("Try again in 4:59", on the main queue's
// delayed tasks); while the PIN cannot be read, the status line says why, and each entry tries
// again.
class PinCodeViewController : public ViewController, public CanHandleKeyPresses {
public:
    static constexpr double kCompletionPause = 0.3;  // seconds

    PinCodeViewController(PinCodeScreen::Input input, PinCodeScreen::PinCodeVerifier verifier,
                          MainQueue& mainQueue);
    ~PinCodeViewController() override;

    ScreenKind kind() const override { return ScreenKind::pinCode; }

    const PinCodeScreen::Input input;
    PinCodeScreen::SetPinDelegate* setPinDelegate = nullptr;  // not owned
    PinCodeScreen::UnlockDelegate* unlockDelegate = nullptr;  // not owned

    // What the front end shows (the title is the screen's title).
    int dotCount() const;
    int filledDotCount() const { return static_cast<int>(inputDigits_.size()); }
    // False during the pause after a full entry, while the typed PIN is checked, while the wait
    // after wrong PINs runs and once the screen's work is done.
    bool isKeypadEnabled() const { return !pausing_ && !finished_ && !checking_ && waitLeft_ <= 0; }
    // The typed PIN was handed to the verifier, which has not answered yet.
    bool isChecking() const { return checking_; }
    // How much of the wait after wrong PINs is left (seconds; 0 when the keypad may take a PIN).
    double waitSecondsLeft() const { return waitLeft_; }
    // A line under the dots: why the PIN cannot be read, or how long until the next PIN is taken;
    // empty otherwise.
    std::string statusText() const;
    PinCodeKey bottomLeftKey() const;
    virtual PinCodeKey bottomRightKey() const;
    // The second entry of a new PIN is being typed.
    bool isConfirming() const { return inputToConfirm_.has_value(); }
    // How many full entries were refused (a wrong PIN, a confirmation that did not match); the
    // front end shakes the dots at each.
    int rejectedEntryCount() const { return rejectedEntryCount_; }

    // Where the keys (in PinCodeKeypadLayout::keys() order) and the dots sit in views of the
    // given sizes.
    static std::vector<LayoutRect> keyFrames(LayoutSize bounds);
    std::vector<LayoutRect> dotFrames(LayoutSize bounds) const;

    // The keypad. Nothing happens while the keypad is disabled or a presentation covers the
    // screen.
    void tapDigit(int digit);
    void tapBackspace();
    void tapBottomLeftKey();
    void tapBottomRightKey();
    // The physical keyboard: digits, Backspace, and Escape for a cancelable screen's cancel.
    bool pressKey(const KeyEvent& event) override;

protected:
    void viewDidAppear(bool animated) override;

    // Whether the screen takes input now.
    bool acceptsInput() const { return !finished_ && !isCoveredByPresentation(); }
    // Reports the unlock once; the screen takes no input afterwards.
    void reportUnlock();
    virtual void bottomRightKeyTapped() {}

private:
    void completeEntry();
    void completeNewPin(const PinCodeScreen::SetPinConfiguration& configuration);
    void completeUnlock(const PinCodeScreen::UnlockConfiguration& configuration);
    void answered(PinCheck check);
    void showAlert(const std::string& message, std::function<void()> then);
    void startOver();
    // Waits that long before the keypad takes a PIN again, counting down each second.
    void startWait(double seconds);
    void scheduleTick();

    PinCodeScreen::PinCodeVerifier verifier_;
    MainQueue& mainQueue_;
    // What is kept of the PIN, as the last answer of the verifier had it (unlock purpose).
    StoredPinCode current_;
    std::vector<int> inputDigits_;
    std::optional<std::vector<int>> inputToConfirm_;
    bool pausing_ = false;
    bool finished_ = false;
    bool checking_ = false;
    double waitLeft_ = 0;
    bool ticking_ = false;
    unsigned waitGeneration_ = 0;
    int rejectedEntryCount_ = 0;
};

}  // namespace purso

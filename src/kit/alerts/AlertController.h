#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/CanHandleKeyPresses.h"
#include "kit/ViewController.h"
#include "kit/alerts/AlertAction.h"

namespace purso {

// A modal alert: title, message and buttons in order. The front end draws it over the window
// and calls tapAction with the index of the tapped button. Enter takes the default button and
// Escape the cancel button (see defaultActionIndex and cancelActionIndex).
class AlertController final : public ViewController, public CanHandleKeyPresses {
public:
    AlertController(std::string title, std::string message);
    // An alert that only tells something: its one button, "OK", closes it.
    static std::shared_ptr<AlertController> notice(std::string title, std::string message);

    ScreenKind kind() const override { return ScreenKind::alert; }

    const std::string& message() const { return message_; }
    const std::vector<AlertAction>& actions() const { return actions_; }
    void addAction(AlertAction action);

    // The button Enter takes: the only one; of one cancel button and one other, the other unless
    // it is destructive (a deletion is chosen, never fallen into). -1 when none is preferred (two
    // buttons that both cancel or neither does, a destructive other, three or more).
    int defaultActionIndex() const;
    // The button Escape takes: the first cancel button; an alert's only button whatever its
    // style (an alert with one "OK" closes with either key). -1 when nothing may close it so.
    int cancelActionIndex() const;

    // Enter and Escape, as above; nothing else.
    bool pressKey(const KeyEvent& event) override;

    // Dismisses the alert (only the alert, even with a screen presented over it), then runs the
    // button's handler. Only the first tap counts.
    void tapAction(int index);

private:
    std::string message_;
    std::vector<AlertAction> actions_;
    bool answered_ = false;
};

}  // namespace purso

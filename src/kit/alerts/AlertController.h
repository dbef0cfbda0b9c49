#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ViewController.h"
#include "kit/alerts/AlertAction.h"

namespace purso {

// A modal alert: title, message and buttons in order. The front end draws it over the window
// and calls tapAction with the index of the tapped button.
class AlertController final : public ViewController {
public:
    AlertController(std::string title, std::string message);
    // An alert that only tells something: its one button, "OK", closes it.
    static std::shared_ptr<AlertController> notice(std::string title, std::string message);

    ScreenKind kind() const override { return ScreenKind::alert; }

    const std::string& message() const { return message_; }
    const std::vector<AlertAction>& actions() const { return actions_; }
    void addAction(AlertAction action);

    // Dismisses the alert (only the alert, even with a screen presented over it), then runs the
    // button's handler. Only the first tap counts.
    void tapAction(int index);

private:
    std::string message_;
    std::vector<AlertAction> actions_;
    bool answered_ = false;
};

}  // namespace purso

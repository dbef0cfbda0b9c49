#include "kit/alerts/AlertController.h"

#include "text/LocalizedText.h"

namespace purso {

std::shared_ptr<AlertController> AlertController::notice(std::string title, std::string message) {
    auto alert = std::make_shared<AlertController>(std::move(title), std::move(message));
    alert->addAction({localizedText("Common", "ok"), AlertAction::Style::cancel, {}});
    return alert;
}

AlertController::AlertController(std::string title, std::string message) : message_(std::move(message)) {
    setTitle(std::move(title));
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
}

void AlertController::addAction(AlertAction action) {
    actions_.push_back(std::move(action));
    notify(ScreenChange::Kind::content);
}

int AlertController::defaultActionIndex() const {
    const auto count = static_cast<int>(actions_.size());
    if (count == 1) return 0;
    if (count != 2) return -1;
    const bool firstCancels = actions_[0].style == AlertAction::Style::cancel;
    const bool secondCancels = actions_[1].style == AlertAction::Style::cancel;
    if (firstCancels == secondCancels) return -1;
    const int other = firstCancels ? 1 : 0;
    // A destructive answer is never the one Enter gives: deleting is chosen, not fallen into.
    return actions_[static_cast<std::size_t>(other)].style == AlertAction::Style::destructive ? -1 : other;
}

int AlertController::cancelActionIndex() const {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].style == AlertAction::Style::cancel) return static_cast<int>(i);
    return actions_.size() == 1 ? 0 : -1;
}

bool AlertController::pressKey(const KeyEvent& event) {
    if (event.control || event.alt || event.meta) return false;
    int index = -1;
    if (event.key == KeyEvent::Key::enter)
        index = defaultActionIndex();
    else if (event.key == KeyEvent::Key::escape)
        index = cancelActionIndex();
    else
        return false;
    // The key is the alert's even when no button answers to it: a modal alert takes all input.
    if (index >= 0) tapAction(index);
    return true;
}

void AlertController::tapAction(int index) {
    if (answered_ || index < 0 || index >= static_cast<int>(actions_.size())) return;
    answered_ = true;
    auto keepAlive = shared_from_this();
    auto handler = actions_[static_cast<std::size_t>(index)].handler;
    // Only the alert goes: a screen stacked over it in the meantime stays in front.
    dismissOnlyItself(true);
    if (handler) handler();
}

}  // namespace purso

#include "kit/alerts/AlertController.h"

namespace purso {

AlertController::AlertController(std::string title, std::string message) : message_(std::move(message)) {
    setTitle(std::move(title));
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
}

void AlertController::addAction(AlertAction action) {
    actions_.push_back(std::move(action));
    notify(ScreenChange::Kind::content);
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

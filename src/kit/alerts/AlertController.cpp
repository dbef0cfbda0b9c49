#include "kit/alerts/AlertController.h"

#include "settings/LocalizedText.h"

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

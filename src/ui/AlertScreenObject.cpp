#include "ui/AlertScreenObject.h"

#include <QVariantMap>

namespace purso::ui {

namespace {

QString styleName(AlertAction::Style style) {
    switch (style) {
        case AlertAction::Style::default_: return QStringLiteral("default");
        case AlertAction::Style::cancel: return QStringLiteral("cancel");
        case AlertAction::Style::destructive: return QStringLiteral("destructive");
    }
    return QStringLiteral("default");
}

}  // namespace

AlertScreenObject::AlertScreenObject(std::shared_ptr<AlertController> alert, ScreenRegistry& registry)
    : ScreenObject(std::move(alert), registry) {}

void AlertScreenObject::tapAction(int index) {
    // The tap was made while the alert was in front (a covered alert's dialog takes none).
    postTo<AlertController>([index](AlertController& alert) { alert.tapAction(index); }, true);
}

void AlertScreenObject::refresh() {
    ScreenObject::refresh();
    auto* alert = dynamic_cast<AlertController*>(controller());
    if (!alert) return;
    const QString message = QString::fromStdString(alert->message());
    QVariantList actions;
    const int cancelIndex = alert->cancelActionIndex();
    const int defaultIndex = alert->defaultActionIndex();
    for (std::size_t i = 0; i < alert->actions().size(); ++i) {
        const auto& action = alert->actions()[i];
        actions.push_back(QVariantMap{{QStringLiteral("title"), QString::fromStdString(action.title)},
                                      {QStringLiteral("style"), styleName(action.style)}});
    }
    if (message == message_ && actions == actions_ && cancelIndex == cancelIndex_ && defaultIndex == defaultIndex_)
        return;
    message_ = message;
    actions_ = std::move(actions);
    cancelIndex_ = cancelIndex;
    defaultIndex_ = defaultIndex;
    emit contentChanged();
}

}  // namespace purso::ui

#pragma once

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "kit/alerts/AlertController.h"
#include "ui/ScreenObject.h"

namespace purso::ui {

// An alert: message and buttons in order, each {title, style} with style "default", "cancel"
// or "destructive".
class AlertScreenObject final : public purso::ui::ScreenObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen objects come from the screen registry")
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(QVariantList actions READ actions NOTIFY contentChanged)
    // The button that Escape stands for (the cancel button, an alert's only button); -1 when
    // Escape does not close the alert.
    Q_PROPERTY(int cancelIndex READ cancelIndex NOTIFY contentChanged)
    // The button that Enter stands for (the preferred one); -1 when there is none.
    Q_PROPERTY(int defaultIndex READ defaultIndex NOTIFY contentChanged)

public:
    AlertScreenObject(std::shared_ptr<AlertController> alert, ScreenRegistry& registry);

    QString message() const { return message_; }
    QVariantList actions() const { return actions_; }
    int cancelIndex() const { return cancelIndex_; }
    int defaultIndex() const { return defaultIndex_; }

    Q_INVOKABLE void tapAction(int index);

    void refresh() override;

signals:
    void contentChanged();

private:
    QString message_;
    QVariantList actions_;
    int cancelIndex_ = -1;
    int defaultIndex_ = -1;
};

}  // namespace purso::ui

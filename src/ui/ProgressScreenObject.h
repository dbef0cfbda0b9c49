#pragma once

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "kit/alerts/CircularProgressViewController.h"
#include "ui/ScreenObject.h"

namespace purso::ui {

// The progress overlay: "activity", "progress", "success" or "failure", the fraction done, and
// the ring's geometry for an indicator of a given size.
class ProgressScreenObject final : public purso::ui::ScreenObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screen objects come from the screen registry")
    Q_PROPERTY(QString state READ state NOTIFY contentChanged)
    Q_PROPERTY(double progress READ progress NOTIFY contentChanged)

public:
    ProgressScreenObject(std::shared_ptr<CircularProgressViewController> overlay, ScreenRegistry& registry);

    QString state() const { return state_; }
    double progress() const { return progress_; }

    // {centerX, centerY, radius, startAngle, endAngle} for the current fraction.
    Q_INVOKABLE QVariantMap ring(double width, double height) const;

    void refresh() override;

signals:
    void contentChanged();

private:
    QString state_ = QStringLiteral("activity");
    double progress_ = 0;
};

}  // namespace purso::ui

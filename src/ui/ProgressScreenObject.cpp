#include "ui/ProgressScreenObject.h"

#include "kit/alerts/ProgressRing.h"

namespace purso::ui {

namespace {

QString stateName(CircularProgressViewController::State state) {
    switch (state) {
        case CircularProgressViewController::State::activity: return QStringLiteral("activity");
        case CircularProgressViewController::State::progress: return QStringLiteral("progress");
        case CircularProgressViewController::State::success: return QStringLiteral("success");
        case CircularProgressViewController::State::failure: return QStringLiteral("failure");
    }
    return QStringLiteral("activity");
}

}  // namespace

ProgressScreenObject::ProgressScreenObject(std::shared_ptr<CircularProgressViewController> overlay,
                                           ScreenRegistry& registry)
    : ScreenObject(std::move(overlay), registry) {}

QVariantMap ProgressScreenObject::ring(double width, double height) const {
    const ProgressRing ring = ProgressRing::make(width, height, progress_);
    return {{QStringLiteral("centerX"), ring.centerX},
            {QStringLiteral("centerY"), ring.centerY},
            {QStringLiteral("radius"), ring.radius},
            {QStringLiteral("startAngle"), ring.startAngle},
            {QStringLiteral("endAngle"), ring.endAngle}};
}

void ProgressScreenObject::refresh() {
    ScreenObject::refresh();
    auto* overlay = dynamic_cast<CircularProgressViewController*>(controller());
    if (!overlay) return;
    const QString state = stateName(overlay->state());
    if (state == state_ && overlay->progress() == progress_) return;
    state_ = state;
    progress_ = overlay->progress();
    emit contentChanged();
}

}  // namespace purso::ui

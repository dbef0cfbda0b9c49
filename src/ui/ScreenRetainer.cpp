#include "ui/ScreenRetainer.h"

#include "ui/ScreenObject.h"

namespace purso::ui {

ScreenRetainer::~ScreenRetainer() {
    if (screen_) screen_->releaseView();
}

QObject* ScreenRetainer::screen() const { return screen_.data(); }

void ScreenRetainer::setScreen(QObject* screen) {
    auto* object = qobject_cast<ScreenObject*>(screen);
    if (object == screen_.data()) return;
    if (screen_) screen_->releaseView();
    screen_ = object;
    if (screen_) screen_->retainView();
    emit screenChanged();
}

}  // namespace purso::ui

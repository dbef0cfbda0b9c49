/*
 * Folds three independent conditions into one background state and tells the application delegate
 * only when that state flips. Each setter stores its own flag and calls update(), so the
 * conditions may begin and end in any order.
 */
#include "ui/WindowBackground.h"

#include "app/AppDelegate.h"
#include "ui/fprintd/SessionLockWatcher.h"

namespace purso::ui {

WindowBackground::WindowBackground(AppDelegate& app, QObject* parent) : QObject(parent), app_(app) {}

// Defined here because deleting the watcher needs its complete type, which the header only
// declares.
WindowBackground::~WindowBackground() = default;

void WindowBackground::watchSession(QDBusConnection systemBus, QDBusConnection sessionBus) {
    sessionLock_ = std::make_unique<SessionLockWatcher>(std::move(systemBus), std::move(sessionBus));
    connect(sessionLock_.get(), &SessionLockWatcher::sessionLocked, this, [this] { setSessionLocked(true); });
    connect(sessionLock_.get(), &SessionLockWatcher::sessionUnlocked, this, [this] { setSessionLocked(false); });
    // The application locks before the machine sleeps, while the watcher still holds it back.
    connect(sessionLock_.get(), &SessionLockWatcher::goingToSleep, this, [this] { setAsleep(true); });
    connect(sessionLock_.get(), &SessionLockWatcher::wokeUp, this, [this] { setAsleep(false); });
}

void WindowBackground::setWindowAway(bool away) {
    windowAway_ = away;
    update();
}

void WindowBackground::setSessionLocked(bool locked) {
    sessionLocked_ = locked;
    update();
}

void WindowBackground::setAsleep(bool asleep) {
    asleep_ = asleep;
    update();
}

void WindowBackground::update() {
    // If the screen locks while the window is minimised, unlocking it leaves windowAway_ set, so
    // the foreground call waits until the window is shown.
    const bool background = windowAway_ || sessionLocked_ || asleep_;
    if (background == background_) return;
    background_ = background;
    if (background)
        app_.didEnterBackground();
    else
        app_.willEnterForeground();
}

}  // namespace purso::ui

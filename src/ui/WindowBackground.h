#pragma once

#include <memory>

#include <QDBusConnection>
#include <QObject>

namespace purso {
class AppDelegate;
}

namespace purso::ui {

class SessionLockWatcher;

// When the application is in the background on a desktop: the window minimised or hidden, the
// session's screen locked, or the machine asleep, for as long as any of these lasts. Losing the
// focus to another window is not the background: switching windows never locks the journal. It
// tells the application delegate each time the application goes to the background and comes back.
class WindowBackground final : public QObject {
    Q_OBJECT

public:
    explicit WindowBackground(AppDelegate& app, QObject* parent = nullptr);
    ~WindowBackground() override;

    // Follows the session's screen lock and the machine's sleep as logind (on `systemBus`) and the
    // screensaver (on `sessionBus`) tell them; a bus that is not connected has none of them.
    void watchSession(QDBusConnection systemBus, QDBusConnection sessionBus);
    // The window was minimised or hidden (true), or shown again.
    void setWindowAway(bool away);
    // The session's screen was locked or unlocked (the session lock watcher's news).
    void setSessionLocked(bool locked);
    // The machine is about to sleep (true) or woke (false).
    void setAsleep(bool asleep);
    // Whether the application is in the background now.
    bool inBackground() const { return background_; }

private:
    void update();

    AppDelegate& app_;
    bool background_ = false;
    bool windowAway_ = false;
    bool sessionLocked_ = false;
    bool asleep_ = false;
    std::unique_ptr<SessionLockWatcher> sessionLock_;
};

}  // namespace purso::ui

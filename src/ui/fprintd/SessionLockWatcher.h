#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusPendingCall;

namespace purso::ui {

// Tells when the desktop session's screen is locked and unlocked, and when the machine goes to
// sleep and wakes. The session's lock, as any of these says it (the latest news wins):
// - logind on the system bus, for this process's session only: its Lock and Unlock signals, and
//   its LockedHint property (PropertiesChanged; GNOME sets it);
// - the screensaver on the session bus: org.gnome.ScreenSaver's ActiveChanged, and
//   org.freedesktop.ScreenSaver's at both paths desktops use.
// A session already locked at start (LockedHint, a screensaver's GetActive) counts as locked;
// the answers come in after the constructor, and news heard before them wins over them.
// Sleep: logind's PrepareForSleep. While awake the watcher holds a logind "delay" inhibitor, so
// that the machine waits (up to logind's limit) until the news has gone out and the application
// has acted on it; it lets the inhibitor go right after, and takes a new one on waking.
// Where none of these is present it stays silent. Lives on the main thread.
class SessionLockWatcher final : public QObject {
    Q_OBJECT

public:
    // `sessionPath`: logind's object of this process's session; empty asks logind for it.
    SessionLockWatcher(QDBusConnection systemBus, QDBusConnection sessionBus, QString sessionPath = {},
                       QObject* parent = nullptr);
    ~SessionLockWatcher() override;

    // logind's object path of the session this process runs in, or empty.
    static QString currentSessionPath(const QDBusConnection& systemBus);

    bool sessionIsLocked() const { return locked_; }
    bool asleep() const { return asleep_; }
    // Whether the watcher holds a sleep inhibitor of logind's now.
    bool holdsSleepInhibitor() const { return inhibitor_.isValid(); }

signals:
    // The session's screen was locked (or its screensaver started); each is sent on a change only.
    void sessionLocked();
    void sessionUnlocked();
    // The machine is about to suspend or hibernate; the sleep inhibitor goes once the receivers
    // have returned (and what they posted to the event loop has run).
    void goingToSleep();
    void wokeUp();

private slots:
    void logindLocked();
    void logindUnlocked();
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                  const QStringList& invalidated);
    void screenSaverActiveChanged(bool active);
    void prepareForSleep(bool starting);

private:
    // News of the session's lock from any source.
    void setLocked(bool locked);
    // Asks `call` and, when it answers true before any news came, counts the session as locked.
    void askWhetherLocked(const QDBusPendingCall& call);
    void askLockedHint();
    void takeSleepInhibitor();
    void releaseSleepInhibitor();

    QDBusConnection systemBus_;
    QString sessionPath_;
    bool locked_ = false;
    bool asleep_ = false;
    // News of the lock heard so far; an answer to a question asked before the latest news is stale.
    unsigned news_ = 0;
    QDBusUnixFileDescriptor inhibitor_;
    bool inhibitorAsked_ = false;
};

}  // namespace purso::ui

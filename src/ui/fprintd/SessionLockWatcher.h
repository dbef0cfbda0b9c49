#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace purso::ui {

// Tells when the desktop session's screen is locked and unlocked: logind's Lock and Unlock
// signals for this process's session on the system bus, and the screensaver's ActiveChanged on
// the session bus (`org.freedesktop.ScreenSaver`, at both paths desktops use). Where neither is
// present it stays silent. Lives on the main thread.
class SessionLockWatcher final : public QObject {
    Q_OBJECT

public:
    // `sessionPath`: logind's object of this process's session; empty asks logind for it.
    SessionLockWatcher(QDBusConnection systemBus, QDBusConnection sessionBus, QString sessionPath = {},
                       QObject* parent = nullptr);

    // logind's object path of the session this process runs in, or empty.
    static QString currentSessionPath(const QDBusConnection& systemBus);

signals:
    // The session's screen was locked (or its screensaver started).
    void sessionLocked();
    void sessionUnlocked();

private slots:
    void logindLocked();
    void logindUnlocked();
    void screenSaverActiveChanged(bool active);
};

}  // namespace purso::ui

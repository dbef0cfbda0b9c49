/*
 * Merges lock news from two D-Bus connections into one pair of Qt signals. The constructor does
 * all the subscribing, after a blocking query for the session path if none was given; from then on
 * the slots forward each bus signal as it arrives. No lock state is kept, so a desktop that
 * reports through both logind and the screensaver can cause the same signal twice in a row.
 */
#include "ui/fprintd/SessionLockWatcher.h"

#include <unistd.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace purso::ui {

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
// Asking logind happens once, at start-up, while the window waits.
constexpr int kLogindTimeoutMs = 500;

}  // namespace

SessionLockWatcher::SessionLockWatcher(QDBusConnection systemBus, QDBusConnection sessionBus, QString sessionPath,
                                       QObject* parent)
    : QObject(parent) {
    if (systemBus.isConnected()) {
        // A path passed in spares the blocking call. If the lookup also yields nothing, logind is
        // skipped and the screensaver is still tried.
        if (sessionPath.isEmpty()) sessionPath = currentSessionPath(systemBus);
        if (!sessionPath.isEmpty()) {
            const auto interface = QStringLiteral("org.freedesktop.login1.Session");
            systemBus.connect(kLogind, sessionPath, interface, QStringLiteral("Lock"), this, SLOT(logindLocked()));
            systemBus.connect(kLogind, sessionPath, interface, QStringLiteral("Unlock"), this,
                              SLOT(logindUnlocked()));
        }
    }
    if (sessionBus.isConnected()) {
        // Subscribing does not need the object to exist: a path that nobody uses just brings no
        // signal.
        for (const auto& path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")})
            sessionBus.connect(kScreenSaver, path, kScreenSaver, QStringLiteral("ActiveChanged"), this,
                               SLOT(screenSaverActiveChanged(bool)));
    }
}

QString SessionLockWatcher::currentSessionPath(const QDBusConnection& systemBus) {
    if (!systemBus.isConnected()) return {};
    auto call = QDBusMessage::createMethodCall(kLogind, QStringLiteral("/org/freedesktop/login1"),
                                               QStringLiteral("org.freedesktop.login1.Manager"),
                                               QStringLiteral("GetSessionByPID"));
    // GetSessionByPID takes an unsigned 32-bit number. Without the cast the pid would travel as a
    // signed one and the call's signature would not match.
    call << static_cast<uint>(::getpid());
    QDBusReply<QDBusObjectPath> reply = systemBus.call(call, QDBus::Block, kLogindTimeoutMs);
    // An error reply, a timeout or a process outside any session ends here as an empty path.
    return reply.isValid() ? reply.value().path() : QString();
}

void SessionLockWatcher::logindLocked() { emit sessionLocked(); }

void SessionLockWatcher::logindUnlocked() { emit sessionUnlocked(); }

void SessionLockWatcher::screenSaverActiveChanged(bool active) {
    if (active)
        emit sessionLocked();
    else
        emit sessionUnlocked();
}

}  // namespace purso::ui

/*
 * Turns D-Bus signals and replies from logind and the screensavers into one locked state and one
 * asleep state, sent on as Qt signals. The constructor subscribes first and then asks for the
 * present state, so a change in between still arrives as a signal. Lock news from signals and
 * accepted answers meets in setLocked, whose counter news_ lets askWhetherLocked drop answers that
 * newer news has overtaken. Sleep runs apart from that: prepareForSleep tells the receivers, then
 * lets the inhibitor go through the event loop, and takes another on waking.
 */
#include "ui/fprintd/SessionLockWatcher.h"

#include <unistd.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>

namespace purso::ui {

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLockedHint = QStringLiteral("LockedHint");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kGnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString kGnomeScreenSaverPath = QStringLiteral("/org/gnome/ScreenSaver");
const QString kActiveChanged = QStringLiteral("ActiveChanged");
// Asking logind happens once, at start-up, while the window waits.
constexpr int kLogindTimeoutMs = 500;

// The paths at which desktops serve org.freedesktop.ScreenSaver.
QStringList screenSaverPaths() {
    return {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")};
}

// A question to a service that is never started for it: a desktop without it simply has none.
QDBusMessage question(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
    auto call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    call.setAutoStartService(false);
    return call;
}

}  // namespace

SessionLockWatcher::SessionLockWatcher(QDBusConnection systemBus, QDBusConnection sessionBus, QString sessionPath,
                                       QObject* parent)
    : QObject(parent), systemBus_(std::move(systemBus)) {
    if (systemBus_.isConnected()) {
        // This may block the constructor, so it is done only when the caller named no session. An
        // empty result leaves out the session's signals and LockedHint, while PrepareForSleep is
        // still heard because it belongs to the manager object.
        if (sessionPath.isEmpty()) sessionPath = currentSessionPath(systemBus_);
        sessionPath_ = sessionPath;
        // Signals carry the path of the session they concern: another session's never match.
        if (!sessionPath_.isEmpty()) {
            systemBus_.connect(kLogind, sessionPath_, kSession, QStringLiteral("Lock"), this, SLOT(logindLocked()));
            systemBus_.connect(kLogind, sessionPath_, kSession, QStringLiteral("Unlock"), this,
                               SLOT(logindUnlocked()));
            systemBus_.connect(kLogind, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"), this,
                               SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        }
        systemBus_.connect(kLogind, kLogindPath, kManager, QStringLiteral("PrepareForSleep"), this,
                           SLOT(prepareForSleep(bool)));
    }
    if (sessionBus.isConnected()) {
        sessionBus.connect(kGnomeScreenSaver, kGnomeScreenSaverPath, kGnomeScreenSaver, kActiveChanged, this,
                           SLOT(screenSaverActiveChanged(bool)));
        for (const auto& path : screenSaverPaths())
            sessionBus.connect(kScreenSaver, path, kScreenSaver, kActiveChanged, this,
                               SLOT(screenSaverActiveChanged(bool)));
    }

    // Whether the session is locked already.
    if (!sessionPath_.isEmpty()) askLockedHint();
    if (sessionBus.isConnected()) {
        const auto getActive = QStringLiteral("GetActive");
        // The screensavers' answers and that of LockedHint arrive later, in any order. All of them
        // are asked with news_ at 0, by which askWhetherLocked tells start-up questions from later
        // ones.
        askWhetherLocked(sessionBus.asyncCall(
            question(kGnomeScreenSaver, kGnomeScreenSaverPath, kGnomeScreenSaver, getActive)));
        for (const auto& path : screenSaverPaths())
            askWhetherLocked(sessionBus.asyncCall(question(kScreenSaver, path, kScreenSaver, getActive)));
    }
    takeSleepInhibitor();
}

SessionLockWatcher::~SessionLockWatcher() = default;

QString SessionLockWatcher::currentSessionPath(const QDBusConnection& systemBus) {
    // A failed or timed-out call yields an empty path as well, so callers have one case to handle.
    if (!systemBus.isConnected()) return {};
    auto call = QDBusMessage::createMethodCall(kLogind, kLogindPath, kManager, QStringLiteral("GetSessionByPID"));
    call << static_cast<uint>(::getpid());
    QDBusReply<QDBusObjectPath> reply = systemBus.call(call, QDBus::Block, kLogindTimeoutMs);
    return reply.isValid() ? reply.value().path() : QString();
}

void SessionLockWatcher::logindLocked() { setLocked(true); }

void SessionLockWatcher::logindUnlocked() { setLocked(false); }

void SessionLockWatcher::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                  const QStringList& invalidated) {
    // The signal is sent for the object's other interfaces too, and only the session interface
    // carries the hint.
    if (interface != kSession) return;
    if (const auto hint = changed.find(kLockedHint); hint != changed.end()) {
        setLocked(hint->toBool());
    } else if (invalidated.contains(kLockedHint)) {
        // Said changed without its value: asked for it.
        askLockedHint();
    }
}

void SessionLockWatcher::screenSaverActiveChanged(bool active) { setLocked(active); }

void SessionLockWatcher::setLocked(bool locked) {
    // Counted even when the state stays the same. If Unlock arrives while locked_ is already
    // false, nothing is emitted, but news_ goes from 0 to 1 and a start-up answer of true still on
    // its way is dropped as outdated.
    ++news_;
    if (locked == locked_) return;
    // Set before emitting, so a receiver that calls sessionIsLocked() sees the new state.
    locked_ = locked;
    if (locked)
        emit sessionLocked();
    else
        emit sessionUnlocked();
}

void SessionLockWatcher::askLockedHint() {
    askWhetherLocked(systemBus_.asyncCall(
        question(kLogind, sessionPath_, kProperties, QStringLiteral("Get"), {kSession, kLockedHint})));
}

// Accepts an answer only if news_ has not moved since the question. At start an answer of false is
// passed over without counting: if GNOME says false, news_ stays 0 and a later true from
// LockedHint is still taken. Had the false gone through setLocked, news_ would be 1 and that true
// would be dropped.
void SessionLockWatcher::askWhetherLocked(const QDBusPendingCall& call) {
    const unsigned askedAfter = news_;
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, askedAfter](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        const QDBusMessage reply = answer->reply();
        // Absent, failing or late: what the news said stands.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() || news_ != askedAfter)
            return;
        QVariant value = reply.arguments().constFirst();
        // GetActive replies with a plain bool, Properties.Get with one wrapped in a D-Bus variant;
        // both end as a plain bool here.
        if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
        if (value.metaType() != QMetaType::fromType<bool>()) return;
        // One source not locked does not undo another's lock found at start.
        if (value.toBool() || askedAfter > 0) setLocked(value.toBool());
    });
}

void SessionLockWatcher::prepareForSleep(bool starting) {
    if (starting) {
        if (!asleep_) {
            asleep_ = true;
            emit goingToSleep();
        }
        // After what the receivers posted, so that the lock has been applied when the machine sleeps.
        QMetaObject::invokeMethod(this, &SessionLockWatcher::releaseSleepInhibitor, Qt::QueuedConnection);
    } else {
        if (asleep_) {
            asleep_ = false;
            emit wokeUp();
        }
        // Does nothing if the old inhibitor is still held, as when waking overtakes the queued
        // release.
        takeSleepInhibitor();
    }
}

void SessionLockWatcher::takeSleepInhibitor() {
    // The inhibitor comes as a file descriptor, which the connection must be able to carry.
    if (!systemBus_.isConnected() || inhibitorAsked_ || inhibitor_.isValid() ||
        !(systemBus_.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return;
    // Keeps a second request from going out while this one is unanswered. The reply clears it
    // whether it succeeded or failed, so the next wake can try again.
    inhibitorAsked_ = true;
    auto* watcher = new QDBusPendingCallWatcher(
        systemBus_.asyncCall(question(kLogind, kLogindPath, kManager, QStringLiteral("Inhibit"),
                                      {QStringLiteral("sleep"), QStringLiteral("Purso"),
                                       QStringLiteral("Lock the journal before sleep"), QStringLiteral("delay")})),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        inhibitorAsked_ = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *answer;
        // One that comes while the machine goes to sleep is let go at once (its descriptor closes here).
        if (reply.isValid() && !asleep_) inhibitor_ = reply.value();
    });
}

void SessionLockWatcher::releaseSleepInhibitor() {
    // Runs from the event loop, by which time the machine may be awake again; then the inhibitor
    // is kept for the next sleep. Assigning an empty descriptor closes the held one, and that is
    // what tells logind to go on.
    if (asleep_) inhibitor_ = QDBusUnixFileDescriptor();
}

}  // namespace purso::ui

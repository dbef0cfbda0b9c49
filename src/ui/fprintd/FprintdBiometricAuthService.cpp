#include "ui/fprintd/FprintdBiometricAuthService.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <utility>

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QStringList>

namespace purso::ui {

namespace {

const QString kService = QStringLiteral("net.reactivated.Fprint");
const QString kManagerPath = QStringLiteral("/net/reactivated/Fprint/Manager");
const QString kManagerInterface = QStringLiteral("net.reactivated.Fprint.Manager");
const QString kReaderInterface = QStringLiteral("net.reactivated.Fprint.Device");
const QString kVerifyStatus = QStringLiteral("VerifyStatus");
// Verifies against every finger the user enrolled.
const QString kAnyFinger = QStringLiteral("any");
const QString kMatch = QStringLiteral("verify-match");

using Result = BiometricAuthService::Result;

Result success() { return {.succeeded = true, .error = {}}; }

Result failure(const QString& reason) { return {.succeeded = false, .error = reason.toStdString()}; }

// A failed call: what it was for, then fprintd's or the bus's own words.
Result failure(const QString& what, const QDBusMessage& reply) {
    return failure(QStringLiteral("%1: %2 (%3)").arg(what, reply.errorMessage(), reply.errorName()));
}

// The outcome of a finished verification: only a match unlocks.
Result verificationOutcome(const QString& result) {
    if (result == kMatch) return success();
    QString reason;
    if (result == QLatin1String("verify-no-match"))
        reason = QStringLiteral("The finger does not match an enrolled fingerprint");
    else if (result == QLatin1String("verify-disconnected"))
        reason = QStringLiteral("The fingerprint reader was disconnected");
    else if (result == QLatin1String("verify-unknown-error"))
        reason = QStringLiteral("The fingerprint reader failed");
    else
        // The reader could not read the finger well (too short a swipe, off centre, ...).
        reason = QStringLiteral("The finger could not be read");
    return failure(QStringLiteral("%1 (%2)").arg(reason, result));
}

QDBusMessage methodCall(const QString& path, const QString& interface, const QString& method,
                        const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    return message;
}

}  // namespace

FprintdBiometricAuthService::FprintdBiometricAuthService(QDBusConnection bus, QString userName,
                                                         FprintdTimings timings, QObject* parent)
    : QObject(parent),
      bus_(std::move(bus)),
      userName_(std::move(userName)),
      timings_(timings),
      serviceWatcher_(
          new QDBusServiceWatcher(kService, bus_, QDBusServiceWatcher::WatchForUnregistration, this)) {
    fingerTimeLimit_.setSingleShot(true);
    fingerTimeLimit_.setInterval(timings_.fingerTimeLimitMs);
    connect(&fingerTimeLimit_, &QTimer::timeout, this, [this] {
        end(failure(QStringLiteral("No finger was read within %1 seconds").arg(timings_.fingerTimeLimitMs / 1000.0)));
    });
    connect(serviceWatcher_, &QDBusServiceWatcher::serviceUnregistered, this,
            &FprintdBiometricAuthService::serviceUnregistered);
}

FprintdBiometricAuthService::~FprintdBiometricAuthService() {
    listenToReader(false);
    // The reader goes back to fprintd even though nobody waits for the answer any more. Calls on
    // one connection arrive in order, so these follow a claim or a start still out (and fail
    // harmlessly where that failed).
    const auto send = [this](const QString& method) {
        bus_.send(methodCall(readerPath_, kReaderInterface, method));
    };
    switch (step_) {
        case Step::idle:
        case Step::findingReader:
        case Step::releasing: break;
        case Step::claiming: send(QStringLiteral("Release")); break;
        case Step::starting:
        case Step::verifying:
            send(QStringLiteral("VerifyStop"));
            send(QStringLiteral("Release"));
            break;
    }
}

BiometryType FprintdBiometricAuthService::availableBiometryType() {
    if (!bus_.isConnected()) return BiometryType::none;
    const QDBusMessage reader = bus_.call(
        methodCall(kManagerPath, kManagerInterface, QStringLiteral("GetDefaultDevice")), QDBus::Block,
        timings_.queryTimeoutMs);
    if (reader.type() != QDBusMessage::ReplyMessage || reader.arguments().isEmpty()) return BiometryType::none;
    const QString path = reader.arguments().constFirst().value<QDBusObjectPath>().path();
    if (path.isEmpty()) return BiometryType::none;
    // fprintd answers an error (NoEnrolledPrints) rather than an empty list when there is none.
    const QDBusMessage fingers =
        bus_.call(methodCall(path, kReaderInterface, QStringLiteral("ListEnrolledFingers"), {userName_}),
                  QDBus::Block, timings_.queryTimeoutMs);
    if (fingers.type() != QDBusMessage::ReplyMessage || fingers.arguments().isEmpty()) return BiometryType::none;
    return fingers.arguments().constFirst().toStringList().isEmpty() ? BiometryType::none
                                                                     : BiometryType::fingerprint;
}

BiometryCheck FprintdBiometricAuthService::authenticate(Completion completion) {
    const std::uint64_t check = ++lastCheck_;
    if (step_ == Step::idle) {
        start(check, std::move(completion));
    } else if (runningCheck_ == 0 && !waiting_) {
        // The running check was ended and is giving the reader back: this one claims it next.
        waiting_ = Waiting{check, std::move(completion)};
    } else {
        // Answered on the next turn of the event loop, never inside the caller's own call.
        QTimer::singleShot(0, this, [completion = std::move(completion)] {
            if (completion) completion(failure(QStringLiteral("A fingerprint check is already running")));
        });
        return {};
    }
    return BiometryCheck([service = QPointer(this), check] {
        if (service) service->endCheck(check);
    });
}

void FprintdBiometricAuthService::start(std::uint64_t check, Completion completion) {
    ++attempt_;
    runningCheck_ = check;
    completion_ = std::move(completion);
    step_ = Step::findingReader;
    call(kManagerPath, kManagerInterface, QStringLiteral("GetDefaultDevice"), {},
         [this](const QDBusMessage& reply) { readerFound(reply); });
}

void FprintdBiometricAuthService::endCheck(std::uint64_t check) {
    if (waiting_ && waiting_->check == check) return waiting_.reset();
    if (check != runningCheck_ || step_ == Step::idle) return;
    // Nobody waits for this answer any more; the reader still goes back before the next check.
    runningCheck_ = 0;
    completion_ = nullptr;
    end(failure(QStringLiteral("The fingerprint check was ended")));
}

void FprintdBiometricAuthService::cancel() {
    if (waiting_) {
        Completion waiting = std::move(waiting_->completion);
        waiting_.reset();
        QTimer::singleShot(0, this, [waiting = std::move(waiting)] {
            if (waiting) waiting(failure(QStringLiteral("The fingerprint check was cancelled")));
        });
    }
    end(failure(QStringLiteral("The fingerprint check was cancelled")));
}

void FprintdBiometricAuthService::call(const QString& path, const QString& interface, const QString& method,
                                       const QVariantList& arguments,
                                       std::function<void(const QDBusMessage&)> handler) {
    const QDBusPendingCall pending =
        bus_.asyncCall(methodCall(path, interface, method, arguments), timings_.callTimeoutMs);
    if (pending.isFinished()) {
        // Answered at once (without a bus, no watcher would ever hear of it): on the next turn.
        QTimer::singleShot(0, this, [this, attempt = attempt_, handler = std::move(handler), reply = pending.reply()] {
            if (attempt == attempt_) handler(reply);
        });
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, attempt = attempt_, handler = std::move(handler)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (attempt == attempt_) handler(finished->reply());
            });
}

void FprintdBiometricAuthService::readerFound(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage)
        return deliver(failure(QStringLiteral("No fingerprint reader is available"), reply));
    if (decided_) return deliver(*decided_);
    readerPath_ = reply.arguments().isEmpty() ? QString()
                                              : reply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (readerPath_.isEmpty()) return deliver(failure(QStringLiteral("fprintd named no fingerprint reader")));
    // Listening before the verification starts, so that no news of it is missed.
    listenToReader(true);
    if (!listening_) return deliver(failure(QStringLiteral("The fingerprint reader's news cannot be received")));
    step_ = Step::claiming;
    call(readerPath_, kReaderInterface, QStringLiteral("Claim"), {userName_},
         [this](const QDBusMessage& answer) { claimed(answer); });
}

void FprintdBiometricAuthService::claimed(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage)
        return deliver(failure(QStringLiteral("The fingerprint reader could not be claimed"), reply));
    claimed_ = true;
    if (decided_) return finish(*decided_);
    step_ = Step::starting;
    call(readerPath_, kReaderInterface, QStringLiteral("VerifyStart"), {kAnyFinger},
         [this](const QDBusMessage& answer) { started(answer); });
}

void FprintdBiometricAuthService::started(const QDBusMessage& reply) {
    // The verification may already have ended, its news arriving before this reply.
    if (step_ != Step::starting) return;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return finish(failure(QStringLiteral("The fingerprint check could not start"), reply));
    verifying_ = true;
    if (decided_) return finish(*decided_);
    step_ = Step::verifying;
    fingerTimeLimit_.start();
}

void FprintdBiometricAuthService::verifyStatus(const QString& result, bool done) {
    if (step_ != Step::starting && step_ != Step::verifying) return;
    // Without `done` the reader asks for the finger again and goes on verifying.
    if (!done) return;
    verifying_ = true;
    finish(verificationOutcome(result));
}

void FprintdBiometricAuthService::serviceUnregistered() {
    // The claim went with the service, so there is nothing to give back, and no news will come.
    // A reply already on its way is ignored. While releasing, the check's own answer stands: the
    // release call fails on its own.
    if (step_ != Step::idle && step_ != Step::releasing)
        deliver(failure(QStringLiteral("The fingerprint service stopped")));
}

void FprintdBiometricAuthService::end(Result result) {
    switch (step_) {
        case Step::idle:
        case Step::releasing: return;
        case Step::verifying: return finish(std::move(result));
        case Step::findingReader:
        case Step::claiming:
        case Step::starting:
            if (!decided_) decided_ = std::move(result);
            return;
    }
}

void FprintdBiometricAuthService::finish(Result result) {
    fingerTimeLimit_.stop();
    listenToReader(false);
    if (!claimed_) return deliver(std::move(result));
    step_ = Step::releasing;
    // Calls on one connection arrive in order: the verification stops before the reader goes.
    if (verifying_) bus_.send(methodCall(readerPath_, kReaderInterface, QStringLiteral("VerifyStop")));
    call(readerPath_, kReaderInterface, QStringLiteral("Release"), {},
         [this, result = std::move(result)](const QDBusMessage&) { deliver(result); });
}

void FprintdBiometricAuthService::deliver(Result result) {
    fingerTimeLimit_.stop();
    listenToReader(false);
    step_ = Step::idle;
    ++attempt_;
    runningCheck_ = 0;
    claimed_ = false;
    verifying_ = false;
    decided_.reset();
    readerPath_.clear();
    Completion completion = std::exchange(completion_, nullptr);
    // Only an ended check leaves one waiting, so there is no answer to give then.
    if (waiting_) {
        Waiting next = std::move(*waiting_);
        waiting_.reset();
        start(next.check, std::move(next.completion));
    }
    // Otherwise idle before the answer, so that the completion may start the next check.
    if (completion) completion(std::move(result));
}

void FprintdBiometricAuthService::listenToReader(bool listen) {
    if (listen == listening_) return;
    if (listen)
        listening_ = bus_.connect(kService, readerPath_, kReaderInterface, kVerifyStatus, this,
                                  SLOT(verifyStatus(QString,bool)));
    else {
        bus_.disconnect(kService, readerPath_, kReaderInterface, kVerifyStatus, this,
                        SLOT(verifyStatus(QString,bool)));
        listening_ = false;
    }
}

QString currentLoginName() {
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

}  // namespace purso::ui

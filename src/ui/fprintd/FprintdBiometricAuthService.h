#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>

#include "protection/BiometricAuthService.h"

class QDBusMessage;
class QDBusServiceWatcher;

namespace purso::ui {

// How long the fingerprint check waits for fprintd and for the finger.
struct FprintdTimings {
    // Each call of `availableBiometryType`, which the window waits for: a service that does not
    // answer in time counts as no fingerprint reader.
    int queryTimeoutMs = 500;
    // Each call of a check, which nobody waits for (the service may be starting on demand).
    int callTimeoutMs = 10'000;
    // How long a check waits for a finger before it gives the reader back and fails, so that an
    // unlock screen left alone (or unlocked by PIN) does not keep the reader from other programs.
    int fingerTimeLimitMs = 30'000;
};

// Fingerprint unlock through fprintd (`net.reactivated.Fprint`) on the given bus: the system bus
// in the application, a private bus in tests. Lives on the main thread and answers there.
//
// `availableBiometryType` asks fprintd each time, synchronously with a short timeout (at most
// two calls of `FprintdTimings::queryTimeoutMs`; an absent service answers at once), and keeps
// no answer: a finger enrolled or removed while the application runs counts at the next ask.
// It is `fingerprint` when the service has a default reader and the user has at least one
// enrolled finger, else `none`.
//
// `authenticate` never blocks: it claims the reader for the user, verifies any enrolled finger
// and, whatever happened, stops the verification and releases the reader before it answers
// (once). Only a match succeeds; no match, a reader that disconnects or fails, a claim refused,
// the service stopping, the time limit and `cancel` fail with a reason a person can read.
//
// Ending the check's handle (its unlock screen has left) stops the verification and releases
// the reader at once, or as soon as a call still out has answered, and drops the completion:
// news of that verification, a match too, is never delivered. A check asked for while an ended
// one still gives the reader back waits for it and then starts; a check asked for while another
// one still answers somebody fails at once. A check still running when the object goes gives
// the reader back and its completion is dropped, never called; its handle then ends nothing.
class FprintdBiometricAuthService final : public QObject, public BiometricAuthService {
    Q_OBJECT

public:
    FprintdBiometricAuthService(QDBusConnection bus, QString userName, FprintdTimings timings = {},
                                QObject* parent = nullptr);
    FprintdBiometricAuthService(const FprintdBiometricAuthService&) = delete;
    FprintdBiometricAuthService& operator=(const FprintdBiometricAuthService&) = delete;
    ~FprintdBiometricAuthService() override;

    BiometryType availableBiometryType() override;
    BiometryCheck authenticate(Completion completion) override;

    // Ends the running check, if any, with a failure, once the reader is given back, and fails
    // a check waiting for it.
    void cancel() override;

private slots:
    // The reader's news during a verification: `done` ends it, with `result` the outcome.
    void verifyStatus(const QString& result, bool done);

private:
    // Where the running check is: which call it waits for, or none when idle.
    enum class Step { idle, findingReader, claiming, starting, verifying, releasing };

    // Calls fprintd without waiting; `handler` gets the reply unless another check began since.
    void call(const QString& path, const QString& interface, const QString& method,
              const QVariantList& arguments, std::function<void(const QDBusMessage&)> handler);

    // Runs check number `check` from the start; the service is idle.
    void start(std::uint64_t check, Completion completion);
    // What ending the handle of check number `check` does.
    void endCheck(std::uint64_t check);
    void readerFound(const QDBusMessage& reply);
    void claimed(const QDBusMessage& reply);
    void started(const QDBusMessage& reply);
    void serviceUnregistered();
    void end(Result result);
    void finish(Result result);
    void deliver(Result result);
    void listenToReader(bool listen);

    QDBusConnection bus_;
    QString userName_;
    FprintdTimings timings_;
    QDBusServiceWatcher* serviceWatcher_;
    QTimer fingerTimeLimit_;

    // A check asked for while an ended one gives the reader back.
    struct Waiting {
        std::uint64_t check;
        Completion completion;
    };

    Step step_ = Step::idle;
    // Counts the runs of the steps, so that a late reply of an earlier one is ignored.
    std::uint64_t attempt_ = 0;
    // Numbers the checks asked for, as their handles name them.
    std::uint64_t lastCheck_ = 0;
    // The check whose answer is awaited; 0 when none is (idle, or the running one was ended).
    std::uint64_t runningCheck_ = 0;
    Completion completion_;
    std::optional<Waiting> waiting_;
    QString readerPath_;
    bool listening_ = false;
    bool claimed_ = false;
    bool verifying_ = false;
    // The answer decided (cancel, time limit) while a call was still out: given once it returns.
    std::optional<Result> decided_;
};

// The login name of the user running the application, as fprintd knows the owner of prints.
QString currentLoginName();

}  // namespace purso::ui

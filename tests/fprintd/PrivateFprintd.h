#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace purso::testing {

// How long a test lets the event loop run for something to happen before it gives up.
inline constexpr int kGenerousWaitMs = 20'000;

// A message bus of the test's own (dbus-daemon with a configuration of ours, in a temporary
// folder), with one connection of the test process to it. Nothing on it can be started on demand,
// so a service nobody started is simply absent.
class PrivateBus {
public:
    PrivateBus() = default;
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus();

    // Starts the daemon and connects; a test calls it under ASSERT_NO_FATAL_FAILURE.
    void start();
    const QString& address() const { return address_; }
    QDBusConnection connection() const;

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QString connectionName_;
};

// fprintd as python-dbusmock plays it (fprintd_mock.py) on a private bus: one reader, whose calls
// are logged and whose news the test sends.
class FprintdMock {
public:
    static const QString kReaderPath;

    explicit FprintdMock(const PrivateBus& bus);
    FprintdMock(const FprintdMock&) = delete;
    FprintdMock& operator=(const FprintdMock&) = delete;
    ~FprintdMock();

    // Starts the mock with the template's parameters and waits until it owns its name; a test
    // calls it under ASSERT_NO_FATAL_FAILURE.
    void start(const QJsonObject& parameters = {});
    // Ends the service as a crash would.
    void kill();

    // The calls the reader received, in order, each as its name and its text arguments
    // ("Claim alice", "VerifyStart any", "Release").
    std::vector<std::string> readerCalls() const;
    // Runs the event loop until the reader received `call` (as readerCalls writes it) `times` times.
    bool waitForReaderCall(const std::string& call, long times = 1) const;
    // The reader reports on a verification.
    void sendVerifyStatus(const QString& result, bool done) const;

private:
    const PrivateBus& bus_;
    QProcess process_;
};

}  // namespace purso::testing

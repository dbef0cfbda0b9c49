#pragma once

// A message bus of the test's own: dbus-daemon with a configuration of ours, in a temporary
// folder, and one connection of the test process to it. Nothing on it can be started on demand,
// so a service nobody started is simply absent. The test program names the daemon in
// PURSO_DBUS_DAEMON (scripts/bootstrap installs dbus-daemon).
#include <gtest/gtest.h>

#include <atomic>

#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace purso::testing {

// How long a test lets the event loop run for something to happen before it gives up.
inline constexpr int kGenerousWaitMs = 20'000;

inline void stopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(kGenerousWaitMs);
}

class PrivateBus {
public:
    PrivateBus() = default;
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus() {
        if (!connectionName_.isEmpty()) QDBusConnection::disconnectFromBus(connectionName_);
        stopProcess(daemon_);
    }

    // Starts the daemon and connects; a test calls it under ASSERT_NO_FATAL_FAILURE.
    void start() {
        ASSERT_TRUE(folder_.isValid()) << "no temporary folder for the private bus";
        const QString configuration = folder_.filePath(QStringLiteral("bus.conf"));
        QFile file(configuration);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString::fromLatin1(kConfiguration).arg(folder_.path()).toUtf8());
        file.close();

        daemon_.start(QStringLiteral(PURSO_DBUS_DAEMON),
                      {QStringLiteral("--config-file=") + configuration, QStringLiteral("--print-address=1"),
                       QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
        ASSERT_TRUE(daemon_.waitForStarted(kGenerousWaitMs))
            << PURSO_DBUS_DAEMON << " does not start (scripts/bootstrap installs dbus-daemon): "
            << daemon_.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return daemon_.canReadLine() || daemon_.state() == QProcess::NotRunning; },
                                    kGenerousWaitMs));
        address_ = QString::fromLocal8Bit(daemon_.readLine()).trimmed();
        ASSERT_FALSE(address_.isEmpty()) << "dbus-daemon gave no address: "
                                         << QString::fromLocal8Bit(daemon_.readAllStandardError()).toStdString();

        static std::atomic<int> connections = 0;
        connectionName_ = QStringLiteral("purso-private-bus-%1").arg(++connections);
        ASSERT_TRUE(connection().isConnected())
            << "cannot connect to the private bus: " << connection().lastError().message().toStdString();
    }

    const QString& address() const { return address_; }
    // connectToBus answers the open connection of that name once it exists.
    QDBusConnection connection() const { return QDBusConnection::connectToBus(address_, connectionName_); }

private:
    // Anyone on the bus may own any name and call anything; no service is started on demand.
    static constexpr const char* kConfiguration = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QString connectionName_;
};

}  // namespace purso::testing

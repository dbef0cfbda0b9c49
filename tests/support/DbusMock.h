#pragma once

// A desktop service as python-dbusmock plays it on a PrivateBus, which stands for both the
// system and the session bus: one of dbusmock's templates (`logind`, `gnome_screensaver`) or a
// plain mock object that the test fills with methods. The test program names the Python that has
// python-dbusmock in PURSO_DBUSMOCK_PYTHON (scripts/bootstrap installs python3-dbusmock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantList>

#include "support/PrivateBus.h"

namespace purso::testing {

class DbusMock {
public:
    static constexpr const char* kMockInterface = "org.freedesktop.DBus.Mock";

    explicit DbusMock(const PrivateBus& bus) : bus_(bus) { process_.setProcessChannelMode(QProcess::MergedChannels); }
    DbusMock(const DbusMock&) = delete;
    DbusMock& operator=(const DbusMock&) = delete;
    ~DbusMock() { stopProcess(process_); }

    // Starts dbusmock's template `name`, which owns `busName`; waitUntilServing follows.
    void launchTemplate(const QString& name, const QString& busName) {
        launch(busName, {QStringLiteral("--template"), name});
    }
    // Starts a plain mock owning `busName` with an empty object at `path`, of `interface`.
    void launchPlain(const QString& busName, const QString& path, const QString& interface) {
        launch(busName, {busName, path, interface});
    }
    // Waits until the mock owns its name; a test calls it under ASSERT_NO_FATAL_FAILURE.
    void waitUntilServing() {
        ASSERT_TRUE(process_.waitForStarted(kGenerousWaitMs)) << process_.errorString().toStdString();
        QDBusConnection connection = bus_.connection();
        const bool serving = QTest::qWaitFor(
            [&] {
                return process_.state() == QProcess::NotRunning ||
                       connection.interface()->isServiceRegistered(busName_).value();
            },
            kGenerousWaitMs);
        ASSERT_TRUE(serving && process_.state() == QProcess::Running)
            << "the mock of " << busName_.toStdString()
            << " did not come up: " << QString::fromLocal8Bit(process_.readAll()).toStdString();
    }

    // Calls `method` of the mocked service and expects an answer; returns the answer's arguments.
    QVariantList call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const {
        auto message = QDBusMessage::createMethodCall(busName_, path, interface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = bus_.connection().call(message, QDBus::Block, kGenerousWaitMs);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << " on " << path.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply.arguments();
    }
    // The object at `path` sends `name` of `interface` with `arguments` (of D-Bus `signature`).
    void emitSignal(const QString& path, const QString& interface, const QString& name, const QString& signature,
                    const QVariantList& arguments = {}) const {
        call(path, QString::fromLatin1(kMockInterface), QStringLiteral("EmitSignal"),
             {interface, name, signature, QVariant(arguments)});
    }
    // Gives the object at `path` a method of `interface` whose Python `code` sets `ret`.
    void addMethod(const QString& path, const QString& interface, const QString& name, const QString& inSignature,
                   const QString& outSignature, const QString& code) const {
        call(path, QString::fromLatin1(kMockInterface), QStringLiteral("AddMethod"),
             {interface, name, inSignature, outSignature, code});
    }

private:
    void launch(const QString& busName, QStringList arguments) {
        busName_ = busName;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus_.address());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
        process_.setProcessEnvironment(environment);
        arguments.prepend(QStringLiteral("dbusmock"));
        arguments.prepend(QStringLiteral("-m"));
        process_.start(QStringLiteral(PURSO_DBUSMOCK_PYTHON), arguments);
    }

    const PrivateBus& bus_;
    QProcess process_;
    QString busName_;
};

// The inhibitors a logind mock holds, each as "what who why mode".
inline std::vector<std::string> logindInhibitors(const DbusMock& logind) {
    const auto answer = logind.call(QStringLiteral("/org/freedesktop/login1"),
                                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"));
    std::vector<std::string> listed;
    if (answer.isEmpty()) return listed;
    const auto list = answer.constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        listed.push_back(QStringList{what, who, why, mode}.join(QLatin1Char(' ')).toStdString());
    }
    list.endArray();
    return listed;
}

}  // namespace purso::testing

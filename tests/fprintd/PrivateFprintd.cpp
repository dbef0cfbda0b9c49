#include "PrivateFprintd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QTest>

namespace purso::testing {

namespace {

const QString kService = QStringLiteral("net.reactivated.Fprint");
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

QString output(QProcess& process) {
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

// Whether the Python that runs the mock has python-dbusmock.
bool dbusmockInstalled() {
    QProcess probe;
    probe.start(QStringLiteral(PURSO_DBUSMOCK_PYTHON), {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    return probe.waitForFinished(kGenerousWaitMs) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

QString argumentText(const QVariant& argument) {
    const QVariant value =
        argument.canConvert<QDBusVariant>() ? argument.value<QDBusVariant>().variant() : argument;
    return value.toString();
}

}  // namespace

const QString FprintdMock::kReaderPath = QStringLiteral("/net/reactivated/Fprint/Device/0");

FprintdMock::FprintdMock(const PrivateBus& bus) : bus_(bus) { process_.setProcessChannelMode(QProcess::MergedChannels); }

FprintdMock::~FprintdMock() { stopProcess(process_); }

void FprintdMock::start(const QJsonObject& parameters) {
    static const bool installed = dbusmockInstalled();
    ASSERT_TRUE(installed) << "python3-dbusmock is not installed for " << PURSO_DBUSMOCK_PYTHON
                           << "; scripts/bootstrap installs it";

    // The template puts the mock on the system bus; the system bus is the private one here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus_.address());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
    process_.setProcessEnvironment(environment);
    process_.start(QStringLiteral(PURSO_DBUSMOCK_PYTHON),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                    QStringLiteral("--template"), QStringLiteral(PURSO_FPRINTD_MOCK_TEMPLATE),
                    QStringLiteral("--parameters"),
                    QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact))});
    ASSERT_TRUE(process_.waitForStarted(kGenerousWaitMs)) << process_.errorString().toStdString();

    QDBusConnection connection = bus_.connection();
    const bool serving = QTest::qWaitFor(
        [&] {
            return process_.state() == QProcess::NotRunning ||
                   connection.interface()->isServiceRegistered(kService).value();
        },
        kGenerousWaitMs);
    ASSERT_TRUE(serving && process_.state() == QProcess::Running)
        << "the fprintd mock did not come up: " << output(process_).toStdString();
}

void FprintdMock::kill() { stopProcess(process_); }

std::vector<std::string> FprintdMock::readerCalls() const {
    const QDBusMessage reply = bus_.connection().call(
        QDBusMessage::createMethodCall(kService, kReaderPath, kMockInterface, QStringLiteral("GetCalls")));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    std::vector<std::string> calls;
    if (reply.arguments().isEmpty()) return calls;
    // a(tsav): time, method, arguments.
    const auto log = reply.arguments().constFirst().value<QDBusArgument>();
    log.beginArray();
    while (!log.atEnd()) {
        quint64 time = 0;
        QString method;
        QVariantList arguments;
        log.beginStructure();
        log >> time >> method >> arguments;
        log.endStructure();
        QString call = method;
        for (const QVariant& argument : arguments) call += QLatin1Char(' ') + argumentText(argument);
        calls.push_back(call.toStdString());
    }
    log.endArray();
    return calls;
}

bool FprintdMock::waitForReaderCall(const std::string& call, long times) const {
    return QTest::qWaitFor([&] { return std::ranges::count(readerCalls(), call) >= times; }, kGenerousWaitMs);
}

void FprintdMock::sendVerifyStatus(const QString& result, bool done) const {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kReaderPath, kMockInterface, QStringLiteral("EmitSignal"));
    message.setArguments({QStringLiteral("net.reactivated.Fprint.Device"), QStringLiteral("VerifyStatus"),
                          QStringLiteral("sb"), QVariantList{result, done}});
    const QDBusMessage reply = bus_.connection().call(message);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

}  // namespace purso::testing

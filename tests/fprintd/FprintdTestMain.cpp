// The fingerprint tests' main: one QCoreApplication, whose event loop carries the D-Bus traffic.
// A missing or silent fprintd must stay quiet, so any Qt warning fails the test it came in.
#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

void failOnWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        ADD_FAILURE() << "Qt warned: " << message.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qInstallMessageHandler(failOnWarnings);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

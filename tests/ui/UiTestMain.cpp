// The window tests' main: one QGuiApplication for the process, and every Qt warning recorded
// so that the test it happened in fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <QGuiApplication>

#include "UiTestWarnings.h"
#include "ui/FrontEnd.h"

namespace {

QtMessageHandler previousHandler = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) purso::testing::recordQtWarning(message);
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no window system.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    previousHandler = qInstallMessageHandler(recordWarnings);
    QGuiApplication application(argc, argv);
    purso::ui::configureApplication();
    return RUN_ALL_TESTS();
}

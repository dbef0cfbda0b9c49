// The session's screen lock as logind and the screensaver announce it, sent by a second
// connection that owns their names on a private bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>

#include "PrivateFprintd.h"
#include "ui/fprintd/SessionLockWatcher.h"

namespace purso::ui {
namespace {

using purso::testing::kGenerousWaitMs;
using purso::testing::PrivateBus;

const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/_3");

class SessionLockWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(bus_.start());
        announcer_ = QDBusConnection::connectToBus(bus_.address(), QStringLiteral("announcer"));
        ASSERT_TRUE(announcer_.isConnected());
        ASSERT_TRUE(announcer_.registerService(QStringLiteral("org.freedesktop.login1")));
        ASSERT_TRUE(announcer_.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("announcer")); }

    void announce(const QString& path, const QString& interface, const QString& name, const QVariantList& args = {}) {
        auto signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(args);
        ASSERT_TRUE(announcer_.send(signal));
    }

    PrivateBus bus_;
    QDBusConnection announcer_{QString()};
};

TEST_F(SessionLockWatcherTest, LogindAndTheScreensaverLockAndUnlockTheSession) {
    SessionLockWatcher watcher(bus_.connection(), bus_.connection(), kSessionPath);
    std::vector<std::string> news;
    QObject::connect(&watcher, &SessionLockWatcher::sessionLocked, [&] { news.push_back("locked"); });
    QObject::connect(&watcher, &SessionLockWatcher::sessionUnlocked, [&] { news.push_back("unlocked"); });
    const auto session = QStringLiteral("org.freedesktop.login1.Session");
    const auto screenSaver = QStringLiteral("org.freedesktop.ScreenSaver");

    announce(QStringLiteral("/org/freedesktop/login1/session/_9"), session, QStringLiteral("Lock"));
    announce(kSessionPath, session, QStringLiteral("Lock"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.size() == 1; }, kGenerousWaitMs));
    announce(kSessionPath, session, QStringLiteral("Unlock"));
    announce(QStringLiteral("/ScreenSaver"), screenSaver, QStringLiteral("ActiveChanged"), {true});
    announce(QStringLiteral("/org/freedesktop/ScreenSaver"), screenSaver, QStringLiteral("ActiveChanged"), {false});
    ASSERT_TRUE(QTest::qWaitFor([&] { return news.size() == 4; }, kGenerousWaitMs));
    EXPECT_EQ(news, (std::vector<std::string>{"locked", "unlocked", "locked", "unlocked"}))
        << "another session's lock is not this one's";
}

TEST_F(SessionLockWatcherTest, ALogindThatDoesNotAnswerNamesNoSession) {
    EXPECT_TRUE(SessionLockWatcher::currentSessionPath(announcer_).isEmpty())
        << "the name is owned, but nobody answers the manager's call";
}

}  // namespace
}  // namespace purso::ui

// The session's screen lock and the machine's sleep as logind (dbusmock's logind template) and
// the screensavers (dbusmock's gnome_screensaver template, a plain mock of
// org.freedesktop.ScreenSaver at both its paths) announce them on a private bus. Each source
// locks and unlocks; logind's news of another session is not this one's; a lock in place before
// the watcher starts counts. The sleep inhibitor is held until the news of sleep has gone out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>
#include <unistd.h>

#include "support/DbusMock.h"
#include "support/PrivateBus.h"
#include "ui/fprintd/SessionLockWatcher.h"

namespace purso::ui {
namespace {

using purso::testing::DbusMock;
using purso::testing::kGenerousWaitMs;
using purso::testing::PrivateBus;

const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
// This process's session, and another user's on the same seat.
const QString kOurSession = QStringLiteral("/org/freedesktop/login1/session/c1");
const QString kOtherSession = QStringLiteral("/org/freedesktop/login1/session/c2");
const QString kGnomePath = QStringLiteral("/org/gnome/ScreenSaver");
const QString kGnome = QStringLiteral("org.gnome.ScreenSaver");
const QString kFreedesktop = QStringLiteral("org.freedesktop.ScreenSaver");

class SessionLockWatcherTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(bus_.start());
        logind_.launchTemplate(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"));
        gnome_.launchTemplate(QStringLiteral("gnome_screensaver"), kGnome);
        freedesktop_.launchTemplate(QStringLiteral(PURSO_SCREENSAVER_MOCK_TEMPLATE), kFreedesktop);
        for (auto* mock : {&logind_, &gnome_, &freedesktop_}) ASSERT_NO_FATAL_FAILURE(mock->waitUntilServing());

        const auto mock = QString::fromLatin1(DbusMock::kMockInterface);
        logind_.call(kLogindPath, mock, QStringLiteral("AddSession"),
                     {QStringLiteral("c1"), QStringLiteral("seat0"), 1000u, QStringLiteral("alice"), true});
        logind_.call(kLogindPath, mock, QStringLiteral("AddSession"),
                     {QStringLiteral("c2"), QStringLiteral("seat0"), 1001u, QStringLiteral("bob"), false});
        // logind names the session of a process by its id: this process is in c1, any other in c2.
        logind_.addMethod(kLogindPath, kManager, QStringLiteral("GetSessionByPID"), QStringLiteral("u"),
                          QStringLiteral("o"),
                          QStringLiteral("ret = dbus.ObjectPath('%1' if args[0] == %2 else '%3')")
                              .arg(kOurSession)
                              .arg(::getpid())
                              .arg(kOtherSession));
    }

    void emitPrepareForSleep(bool starting) {
        logind_.emitSignal(kLogindPath, kManager, QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {starting});
    }

    // The inhibitors logind holds, each as "what who why mode".
    std::vector<std::string> inhibitors() const { return logindInhibitors(logind_); }

    PrivateBus bus_;
    DbusMock logind_{bus_};
    DbusMock gnome_{bus_};
    DbusMock freedesktop_{bus_};
};

// What the watcher said, in order: "locked", "unlocked", "asleep", "awake".
struct Heard {
    explicit Heard(SessionLockWatcher& watcher) {
        QObject::connect(&watcher, &SessionLockWatcher::sessionLocked, [this] { news.push_back("locked"); });
        QObject::connect(&watcher, &SessionLockWatcher::sessionUnlocked, [this] { news.push_back("unlocked"); });
        QObject::connect(&watcher, &SessionLockWatcher::goingToSleep, [this] { news.push_back("asleep"); });
        QObject::connect(&watcher, &SessionLockWatcher::wokeUp, [this] { news.push_back("awake"); });
    }
    // Runs the event loop until `count` news came.
    bool waitFor(std::size_t count) const {
        return QTest::qWaitFor([&] { return news.size() >= count; }, kGenerousWaitMs);
    }
    std::vector<std::string> news;
};

using Announce = std::function<void(SessionLockWatcherTest&, bool)>;

struct Source {
    const char* name;
    // The source says this session is locked (the machine goes to sleep) or not.
    Announce announce;
    // The same of another session; none where the source is the session's own.
    Announce announceForAnotherSession;
    // Whether its state is asked at start.
    bool knownAtStart;
    bool sleep = false;
};

void PrintTo(const Source& source, std::ostream* out) { *out << source.name; }

Announce logindSignal(const QString& session) {
    return [session](SessionLockWatcherTest& test, bool locked) {
        test.logind_.call(session, kSession, locked ? QStringLiteral("Lock") : QStringLiteral("Unlock"));
    };
}

Announce lockedHint(const QString& session) {
    return [session](SessionLockWatcherTest& test, bool locked) {
        test.logind_.call(session, kSession, QStringLiteral("SetLockedHint"), {locked});
    };
}

Announce freedesktopScreenSaver(const QString& path) {
    return [path](SessionLockWatcherTest& test, bool active) {
        test.freedesktop_.call(path, kFreedesktop, QStringLiteral("SetActive"), {active});
    };
}

const Source kSources[] = {
    {"logindLockAndUnlock", logindSignal(kOurSession), logindSignal(kOtherSession), false},
    {"logindLockedHint", lockedHint(kOurSession), lockedHint(kOtherSession), true},
    {"gnomeScreenSaver",
     [](SessionLockWatcherTest& test, bool active) {
         test.gnome_.call(kGnomePath, kGnome, QStringLiteral("SetActive"), {active});
     },
     {}, true},
    {"freedesktopScreenSaver", freedesktopScreenSaver(QStringLiteral("/org/freedesktop/ScreenSaver")), {}, true},
    {"freedesktopScreenSaverAtTheShortPath", freedesktopScreenSaver(QStringLiteral("/ScreenSaver")), {}, true},
    {"logindPrepareForSleep",
     [](SessionLockWatcherTest& test, bool starting) { test.emitPrepareForSleep(starting); }, {}, false, true},
};

class SessionLockSourceTest : public SessionLockWatcherTest, public ::testing::WithParamInterface<Source> {};

TEST_P(SessionLockSourceTest, LocksAndUnlocksForThisSessionOnly) {
    const Source& source = GetParam();
    const std::string on = source.sleep ? "asleep" : "locked";
    const std::string off = source.sleep ? "awake" : "unlocked";
    if (source.knownAtStart) source.announce(*this, true);

    // The session is the one logind names for this process.
    SessionLockWatcher watcher(bus_.connection(), bus_.connection());
    Heard heard(watcher);
    if (source.knownAtStart) {
        ASSERT_TRUE(heard.waitFor(1)) << "locked before the watcher started";
        EXPECT_TRUE(watcher.sessionIsLocked());
        source.announce(*this, false);
        ASSERT_TRUE(heard.waitFor(2));
        EXPECT_EQ(heard.news, (std::vector<std::string>{"locked", "unlocked"}));
        heard.news.clear();
    }

    // Another session locked and unlocked, while this one is unlocked and then locked: logind's
    // news arrive in the order it sent them, so once the sleep's came the other session's would
    // have.
    const auto anotherSessionIsIgnored = [&](bool lockedNow) {
        if (!source.announceForAnotherSession) return;
        const auto before = heard.news;
        for (bool locked : {!lockedNow, lockedNow, !lockedNow}) source.announceForAnotherSession(*this, locked);
        emitPrepareForSleep(true);
        emitPrepareForSleep(false);
        ASSERT_TRUE(heard.waitFor(before.size() + 2));
        auto expected = before;
        expected.insert(expected.end(), {"asleep", "awake"});
        EXPECT_EQ(heard.news, expected) << "another session's news";
        EXPECT_EQ(watcher.sessionIsLocked(), lockedNow);
        heard.news = before;
    };
    ASSERT_NO_FATAL_FAILURE(anotherSessionIsIgnored(false));
    source.announce(*this, true);
    ASSERT_TRUE(heard.waitFor(1));
    EXPECT_EQ(heard.news, std::vector<std::string>{on});
    EXPECT_EQ(watcher.sessionIsLocked(), !source.sleep);
    EXPECT_EQ(watcher.asleep(), source.sleep);
    ASSERT_NO_FATAL_FAILURE(anotherSessionIsIgnored(true));
    source.announce(*this, false);
    ASSERT_TRUE(heard.waitFor(2));
    EXPECT_EQ(heard.news, (std::vector<std::string>{on, off}));
    EXPECT_FALSE(watcher.sessionIsLocked());
    EXPECT_FALSE(watcher.asleep());
}

INSTANTIATE_TEST_SUITE_P(Sources, SessionLockSourceTest, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionLockWatcherTest, TheSleepInhibitorIsHeldUntilTheNewsOfSleepWentOut) {
    const std::vector<std::string> ours{"sleep Purso Lock the journal before sleep delay"};
    SessionLockWatcher watcher(bus_.connection(), bus_.connection());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.holdsSleepInhibitor() && inhibitors() == ours; }, kGenerousWaitMs))
        << "taken at start";

    std::vector<std::string> heldWhileLocking;
    QObject::connect(&watcher, &SessionLockWatcher::goingToSleep, [&] { heldWhileLocking = inhibitors(); });
    emitPrepareForSleep(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.asleep() && !watcher.holdsSleepInhibitor() && inhibitors().empty(); },
                                kGenerousWaitMs))
        << "let go once the news went out";
    EXPECT_EQ(heldWhileLocking, ours) << "the machine waited while the application locked";

    emitPrepareForSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.holdsSleepInhibitor() && inhibitors() == ours; }, kGenerousWaitMs))
        << "taken again on waking";
}

TEST(SessionLockWatcherWithoutServicesTest, ALogindThatDoesNotAnswerNamesNoSessionAndNothingIsHeard) {
    PrivateBus bus;
    ASSERT_NO_FATAL_FAILURE(bus.start());
    const auto name = QStringLiteral("silent logind");
    {
        auto silent = QDBusConnection::connectToBus(bus.address(), name);
        ASSERT_TRUE(silent.registerService(QStringLiteral("org.freedesktop.login1")));
        EXPECT_TRUE(SessionLockWatcher::currentSessionPath(silent).isEmpty())
            << "the name is owned, but nobody answers the manager's call";
    }
    QDBusConnection::disconnectFromBus(name);

    // Nobody on the bus: no news, no inhibitor, no warning.
    SessionLockWatcher watcher(bus.connection(), bus.connection());
    Heard heard(watcher);
    for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
    EXPECT_TRUE(heard.news.empty());
    EXPECT_FALSE(watcher.holdsSleepInhibitor());
}

}  // namespace
}  // namespace purso::ui

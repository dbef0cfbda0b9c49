// The window with a PIN, its journal open, as the desktop's lock moments reach it through the
// session lock watcher, from dbusmock's logind and GNOME screensaver on a private bus: the
// machine's sleep locks the journal at once, and the window comes back only when neither the
// sleep nor the session's lock lasts.
#include <QDBusArgument>

#include "WindowFixture.h"
#include "app/MainController.h"
#include "support/DbusMock.h"
#include "support/PrivateBus.h"

namespace purso::testing {
namespace {

const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kGnome = QStringLiteral("org.gnome.ScreenSaver");

class SessionLockWindowTest : public WindowTest {
protected:
    SessionLockWindowTest() { windowSize = QSize(960, 680); }

    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(bus.start());
        logind.launchTemplate(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"));
        gnome.launchTemplate(QStringLiteral("gnome_screensaver"), kGnome);
        ASSERT_NO_FATAL_FAILURE(logind.waitUntilServing());
        ASSERT_NO_FATAL_FAILURE(gnome.waitUntilServing());
        const auto session = logind.call(kLogindPath, QString::fromLatin1(DbusMock::kMockInterface),
                                         QStringLiteral("AddSession"),
                                         {QStringLiteral("c1"), QStringLiteral("seat0"), 1000u,
                                          QStringLiteral("alice"), true});
        ASSERT_FALSE(session.isEmpty());
        logind.addMethod(kLogindPath, kManager, QStringLiteral("GetSessionByPID"), QStringLiteral("u"),
                         QStringLiteral("o"), QStringLiteral("ret = dbus.ObjectPath('%1')").arg(session.first().toString()));
    }

    bool locked() const { return app->mainController()->isLocked(); }
    QQuickItem* pinScreen() const {
        const auto screens = shown(QStringLiteral("pinCodeScreen"));
        return screens.empty() ? nullptr : screens.back();
    }
    void typePin() {
        for (auto key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4}) QTest::keyClick(window, key);
    }
    bool journalShown() const { return !pinScreen() && rowTitles().size() == 3; }

    void prepareForSleep(bool starting) {
        logind.emitSignal(kLogindPath, kManager, QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {starting});
    }
    void setGnomeLocked(bool locked) {
        gnome.call(QStringLiteral("/org/gnome/ScreenSaver"), kGnome, QStringLiteral("SetActive"), {locked});
    }
    // How many inhibitors logind holds.
    int inhibitors() const { return static_cast<int>(logindInhibitors(logind).size()); }

    PrivateBus bus;
    DbusMock logind{bus};
    DbusMock gnome{bus};
};

TEST_F(SessionLockWindowTest, SleepLocksTheJournalAndTheWindowReturnsOnlyOnceTheSessionIsUnlockedToo) {
    prepare = [](AllDependencies& dependencies) { dependencies.pinCodeStorage().storePinCode("1234"); };
    ASSERT_NO_FATAL_FAILURE(start(true, true));
    hideKeypadByKey();
    // As main() does, on the private bus as both the system and the session bus.
    frontEnd->background().watchSession(bus.connection(), bus.connection());
    click(shown(QStringLiteral("tab")).at(1));
    ASSERT_TRUE(eventually([&] { return pinScreen() != nullptr; }));
    typePin();
    ASSERT_TRUE(eventually([&] { return journalShown(); }));
    ASSERT_FALSE(locked());
    // The watcher holds the machine back from sleep.
    ASSERT_TRUE(eventually([&] { return inhibitors() == 1; }));

    prepareForSleep(true);
    ASSERT_TRUE(eventually([&] { return locked() && inhibitors() == 0; }))
        << "locked before the machine sleeps, which it then may";
    EXPECT_TRUE(frontEnd->background().inBackground());

    // GNOME locks the screen as the machine goes down; on waking the session is still locked.
    setGnomeLocked(true);
    prepareForSleep(false);
    ASSERT_TRUE(eventually([&] { return inhibitors() == 1; })) << "awake again";
    EXPECT_TRUE(frontEnd->background().inBackground()) << "the session's lock lasts";
    EXPECT_TRUE(locked());

    setGnomeLocked(false);
    ASSERT_TRUE(eventually([&] { return !frontEnd->background().inBackground(); }));
    click(shown(QStringLiteral("tab")).at(1));
    ASSERT_TRUE(eventually([&] { return pinScreen() != nullptr; })) << "the journal asks for the PIN again";
    EXPECT_THAT(rowTitles(), ::testing::IsEmpty());
    typePin();
    ASSERT_TRUE(eventually([&] { return journalShown(); }));
}

}  // namespace
}  // namespace purso::testing

// One window per data folder: a second `purso` (the real executable) hands its files to the window
// open on the folder, over a private session bus or, with no bus, over the data folder's socket,
// and exits; the window offers them in order (after the PIN when locked). Then the names and the
// socket's messages on their own.
#include <sys/stat.h>

#include <QDBusConnectionInterface>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "WindowFixture.h"
#include "app/MainController.h"
#include "support/PrivateBus.h"
#include "ui/SingleWindow.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Each TEST_P below runs once per value: bus starts the private session bus, socket leaves it
// unstarted so that the hand-over has to go through the data folder's socket.
enum class Transport { bus, socket };

// Two kinds of window meet here: one served inside the test process by startServing(), whose items
// the test can inspect, and real child processes started by runPurso(). They find each other
// through the same data folder, which the children get in PURSO_DATA_DIR.
class SingleWindowTest : public WindowTest, public ::testing::WithParamInterface<Transport> {
protected:
    SingleWindowTest() { windowSize = QSize(960, 680); }

    void SetUp() override {
        WindowTest::SetUp();
        if (GetParam() == Transport::bus) {
            ASSERT_NO_FATAL_FAILURE(bus.start());
        }
    }

    void TearDown() override {
        // The children stop first, while the folder and the bus they use still exist. singleWindow
        // goes next, because serve() gave it a reference to the front end and the base class's
        // clean-up comes after.
        for (auto& process : processes) stopProcess(*process);
        singleWindow.reset();
        WindowTest::TearDown();
    }

    // The session bus as `purso` finds it: the private one, or none.
    QDBusConnection sessionBus() const {
        // A QDBusConnection built from a name that was never opened is a disconnected one, which
        // stands for a desktop without a session bus.
        return GetParam() == Transport::bus ? bus.connection() : QDBusConnection(QStringLiteral("no session bus"));
    }

    // The window in this process, started as main() starts it: the folder claimed, the store and
    // the front end, then the requests served.
    void startServing() {
        singleWindow = std::make_unique<ui::SingleWindow>(folder.path(), sessionBus());
        // An empty optional means no other window took the request, so this process goes on. The
        // claim comes before start(), as the front end that serve() needs exists only after it.
        ASSERT_FALSE(singleWindow->claimOrHandOver({}).has_value()) << "the first on the folder keeps going";
        ASSERT_TRUE(singleWindow->holdsWindow());
        start(true, true);
        singleWindow->serve(*frontEnd);
        hideKeypadByKey();
    }

    // `purso` itself, offscreen, on the test's data folder and session bus (or none).
    QProcess& runPurso(const QStringList& arguments, const fs::path& workingFolder = {}) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("PURSO_DATA_DIR"), QString::fromStdString(folder.path().string()));
        // Without a bus the address points to a socket path where nothing listens. Just removing
        // the variable could let the child find the machine's own session bus, and the socket
        // would not be tested.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           GetParam() == Transport::bus
                               ? bus.address()
                               : QStringLiteral("unix:path=") + QString::fromStdString((folder / "no-bus").string()));
        // The vector holds pointers, so the returned reference stays valid when a later call makes
        // the vector grow; one test keeps four of these processes at hand.
        auto& process = *processes.emplace_back(std::make_unique<QProcess>());
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Relative file arguments are resolved against this folder. Left empty, the child inherits
        // the test's own working folder.
        if (!workingFolder.empty()) process.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
        process.start(QStringLiteral(PURSO_WINDOW_BINARY), arguments);
        return process;
    }

    // Runs the event loop (the window in this process answers meanwhile) until the process ends:
    // its exit status, or -1 when it did not end.
    static int exitStatus(QProcess& process) {
        // QProcess::waitForFinished() would block this thread's event loop, and the second process
        // would wait for an answer that the window here could not give.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kGenerousWaitMs)) return -1;
        // A crash or a kill also gives -1, so comparing with 0 catches those as well.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Whether a window holds the folder and answers: its bus name has an owner, or its socket
    // takes connections.
    bool windowAnswers() const {
        if (GetParam() == Transport::bus)
            return bus.connection().interface()->isServiceRegistered(ui::windowBusName(folder.path())).value();
        // With no runtime folder to fall back on, a data folder path too long for a socket yields
        // no path and counts as not answering.
        const auto path = ui::windowSocketPath(folder.path(), std::nullopt);
        if (!path) return false;
        QLocalSocket socket;
        // The socket's file is no proof, since a killed window leaves it behind; an accepted
        // connection shows a live listener. The probe sends no request and drops the connection at
        // once.
        socket.connectToServer(QString::fromStdString(path->string()));
        const bool connected = socket.waitForConnected(1000);
        socket.abort();
        return connected;
    }

    // The text is empty both when no alert is open and when its message is not shown yet, so
    // callers can poll it for a file name.
    std::string alertMessage() const {
        const auto messages = shown(QStringLiteral("alertMessage"));
        return alertOpen() && !messages.empty() ? messages.front()->property("text").toString().toStdString() : "";
    }

    void cancelAlert() { click(shownWith(QStringLiteral("alertAction"), "text", QStringLiteral("Cancel"))); }

    // Members are destroyed in reverse order, so the bus outlives the processes and the window
    // that use it.
    PrivateBus bus;
    std::vector<std::unique_ptr<QProcess>> processes;
    std::unique_ptr<ui::SingleWindow> singleWindow;
};

// Reading drains the process's buffer. The tests call this in assertion messages, which are
// evaluated only on failure, and the merged channels bring the error output along.
std::string output(QProcess& process) { return QString::fromLocal8Bit(process.readAll()).toStdString(); }

TEST_P(SingleWindowTest, TheWindowOnTheFolderOffersTheFilesOfASecondPursoInOrderAndComesForward) {
    ASSERT_NO_FATAL_FAILURE(startServing());
    // Named as a file manager names them, relative to the second one's working folder.
    const fs::path exports = folder / "exports";
    fs::create_directory(exports);
    std::ofstream(exports / "March.csv") << "exchange file bytes\n";
    std::ofstream(exports / "April.csv") << "exchange file bytes\n";
    window->showMinimized();
    ASSERT_TRUE(eventually([&] { return window->visibility() == QWindow::Minimized; }));

    // From the working folder, March.csv becomes exports/March.csv and ../exports is the folder
    // itself. Of the four arguments two are regular files, so two alerts are due: March, then
    // April.
    auto& second = runPurso({QStringLiteral("March.csv"), QStringLiteral("missing.csv"), QStringLiteral("../exports"),
                             QStringLiteral("April.csv")},
                            exports);
    EXPECT_EQ(exitStatus(second), 0) << output(second);
    // The second process may end before the alert is on screen, so its exit status alone does not
    // tell that the file was offered.
    ASSERT_TRUE(eventually([&] { return alertMessage().find("March.csv") != std::string::npos; }))
        << "the first file offered: " << alertMessage();
    EXPECT_NE(window->visibility(), QWindow::Minimized) << "the window came forward";
    if (GetParam() == Transport::bus) screenshot(QStringLiteral("handed-over-file"));
    cancelAlert();
    // What is no file (missing, a folder) is passed over; the next file gets its own choice.
    ASSERT_TRUE(eventually([&] { return alertMessage().find("April.csv") != std::string::npos; }))
        << "the second file offered: " << alertMessage();
    cancelAlert();
    ASSERT_TRUE(eventually([&] { return !alertOpen(); }));
    // Both choices were cancelled, so nothing may have reached the import service.
    EXPECT_TRUE(importService->requests.empty());

    // Without files, the window only comes forward.
    window->showMinimized();
    ASSERT_TRUE(eventually([&] { return window->visibility() == QWindow::Minimized; }));
    auto& third = runPurso({});
    EXPECT_EQ(exitStatus(third), 0) << output(third);
    ASSERT_TRUE(eventually([&] { return window->visibility() != QWindow::Minimized; }));
    // There is no event to wait for when something should not happen; a few turns of the event
    // loop give an unwanted alert the chance to open.
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    EXPECT_FALSE(alertOpen());
}

TEST_P(SingleWindowTest, FilesHandedToALockedWindowWaitForThePin) {
    // This has to be set before startServing(), which starts the application with the PIN already
    // stored.
    prepare = [](AllDependencies& dependencies) { ASSERT_TRUE(dependencies.pinCodeStorage().storePinCode("1234")); };
    ASSERT_NO_FATAL_FAILURE(startServing());
    std::ofstream(folder / "May.csv") << "exchange file bytes\n";

    auto& second = runPurso({QString::fromStdString((folder / "May.csv").string())});
    // The hand-over succeeds although the window is locked: the second process does not wait for
    // the PIN, the files do.
    EXPECT_EQ(exitStatus(second), 0) << output(second);
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    EXPECT_FALSE(alertOpen()) << "nothing of the journal before the PIN";
    EXPECT_TRUE(app->mainController()->isLocked());

    click(shown(QStringLiteral("tab")).at(1));
    ASSERT_TRUE(eventually([&] { return !shown(QStringLiteral("pinCodeScreen")).empty(); }));
    // The four keys spell the stored PIN, 1234.
    for (const auto key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4}) QTest::keyClick(window, key);
    ASSERT_TRUE(eventually([&] { return alertMessage().find("May.csv") != std::string::npos; }))
        << "offered once the PIN was entered: " << alertMessage();
}

// Every window here is a child process, since the first one has to be killed; startServing() is
// therefore not used.
TEST_P(SingleWindowTest, ASecondPursoExitsAndTheFirstKeepsItsWindowEvenAfterAWindowDied) {
    std::ofstream(folder / "eleven.csv") << "exchange file bytes\n";
    auto& first = runPurso({});
    // The wait also ends when the process exits, so a failed start is reported with its output at
    // once instead of after the whole timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowAnswers() || first.state() == QProcess::NotRunning; }, kGenerousWaitMs))
        << "the first window holds the folder";
    ASSERT_EQ(first.state(), QProcess::Running) << output(first);

    auto& second = runPurso({QStringLiteral("eleven.csv")}, folder.path());
    EXPECT_EQ(exitStatus(second), 0) << output(second);
    EXPECT_EQ(first.state(), QProcess::Running);

    // A window that was killed leaves its socket (or, briefly, its bus name) behind: the next
    // `purso` takes the folder over, and a later one hands over to it.
    first.kill();
    // kill() gives the process no chance to clean up after itself. Waiting for its end makes sure
    // that the next one does not meet a first window that is still alive.
    ASSERT_TRUE(first.waitForFinished(kGenerousWaitMs));
    auto& next = runPurso({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowAnswers() || next.state() == QProcess::NotRunning; }, kGenerousWaitMs));
    ASSERT_EQ(next.state(), QProcess::Running) << output(next);
    auto& last = runPurso({QStringLiteral("eleven.csv")}, folder.path());
    EXPECT_EQ(exitStatus(last), 0) << output(last);
    EXPECT_EQ(next.state(), QProcess::Running);
}

// The generator turns the parameter into a readable suffix, so a failure reads SessionBus or
// LocalSocket instead of an index.
INSTANTIATE_TEST_SUITE_P(Transports, SingleWindowTest, ::testing::Values(Transport::bus, Transport::socket),
                         [](const ::testing::TestParamInfo<Transport>& info) {
                             return info.param == Transport::bus ? "SessionBus" : "LocalSocket";
                         });

TEST(SingleWindowNames, OneNamePerFolderWhateverItsSpellingAndValidForTheBus) {
    TempFolder base;
    fs::create_directory(base / "data");
    fs::create_directory(base / "other");
    fs::create_directory_symlink(base / "data", base / "link");
    const QString name = ui::windowBusName(base / "data");
    // The spellings are a trailing slash, a detour through a sibling folder, a symbolic link, and
    // a link with a dot and a trailing slash. If one gave another name, two windows could open on
    // the same folder.
    for (const fs::path& spelling : {base / "data" / "", base / "other" / ".." / "data", base / "link", base / "." / "link" / ""})
        EXPECT_EQ(ui::windowBusName(spelling), name) << spelling;
    EXPECT_NE(ui::windowBusName(base / "other"), name);
    // A folder that does not exist yet still gets a name, different from that of data.
    EXPECT_NE(ui::windowBusName(base / "not-yet"), name);

    // Elements of letters, digits and underscores, none starting with a digit; at most 255.
    static const QRegularExpression busName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"));
    EXPECT_TRUE(busName.match(name).hasMatch()) << name.toStdString();
    EXPECT_LE(name.size(), 255);
    EXPECT_EQ(ui::applicationObjectPath(name), QStringLiteral("/") + QString(name).replace(QLatin1Char('.'), QLatin1Char('/')));
    // A hyphen is allowed in a bus name but not in an object path, so it becomes an underscore
    // while the dots become slashes.
    EXPECT_EQ(ui::applicationObjectPath(QStringLiteral("org.example.Some-App")), QStringLiteral("/org/example/Some_App"));
}

TEST(SingleWindowNames, TheSocketIsInTheDataFolderUnlessItsPathIsTooLong) {
    TempFolder base;
    const fs::path runtime = base / "runtime";
    EXPECT_EQ(ui::windowSocketPath(base / "data" / "", runtime), base / "data" / "window.socket");

    // The loop adds 26 bytes a turn until the folder alone has at least 120, too long for a socket
    // address even before a file name is added.
    fs::path deep = base.path();
    while (deep.native().size() < 120) deep /= "a-rather-long-folder-name";
    fs::create_directories(deep);
    fs::create_directory_symlink(deep, base / "short");
    const auto socket = ui::windowSocketPath(deep, runtime);
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->parent_path(), runtime);
    // A Unix socket address on Linux has room for 108 bytes including the closing null, which
    // leaves 107 for the path.
    EXPECT_LT(socket->native().size(), 108u);
    // The link's own path is short, but the length that counts is that of the folder it leads to.
    // Otherwise two spellings of one folder would get two sockets.
    EXPECT_EQ(ui::windowSocketPath(base / "short", runtime), socket) << "named by the resolved folder";
    EXPECT_EQ(ui::windowSocketPath(deep / ".", runtime), socket);
    EXPECT_NE(ui::windowSocketPath(deep / "..", runtime), socket);
    // With no runtime folder, or a relative one, there is no second place to use, and the result
    // is empty rather than a path that cannot be bound.
    EXPECT_EQ(ui::windowSocketPath(deep, std::nullopt), std::nullopt);
    EXPECT_EQ(ui::windowSocketPath(deep, fs::path("relative")), std::nullopt);
}

TEST(SingleWindowRequests, WhatArrivesIsReadWithinBoundsAndOnlyAbsolutePathsAreFiles) {
    using State = ui::ParsedWindowRequest::State;
    // The second path contains a newline, which must survive: records end with a null byte, not
    // with a line break.
    const ui::WindowRequest request{{"/home/me/March.csv", "/home/me/with space and\nnewline.csv"}, "token-1"};
    const std::string bytes = ui::encodeWindowRequest(request);
    // Every cut short of the full length, from zero bytes up, must read as incomplete and not
    // invalid, because a socket may deliver a request in pieces.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(ui::parseWindowRequest(std::string_view(bytes).substr(0, size)).state, State::incomplete) << size;
    const auto whole = ui::parseWindowRequest(bytes);
    ASSERT_EQ(whole.state, State::complete);
    EXPECT_EQ(whole.request, request);

    using namespace std::string_literals;
    // The s suffix keeps the null bytes inside the literals; a plain C string would end at the
    // first one.
    const std::string magic = "purso-window 1\0"s;
    // After the magic come null-ended records, and an empty record closes the request. In the
    // second case March.csv is relative, the next path is empty and colour is no file record,
    // which leaves /a.csv.
    const struct {
        const char* name;
        std::string bytes;
        State state;
        std::vector<std::string> files;
    } cases[] = {
        {"no files", magic + "\0"s, State::complete, {}},
        {"a relative path and other records are passed over",
         magic + "file:March.csv\0file:\0colour:blue\0file:/a.csv\0\0"s, State::complete, {"/a.csv"}},
        {"another protocol", "GET / HTTP/1.1\r\n"s, State::invalid, {}},
        {"another version", "purso-window 2\0\0"s, State::invalid, {}},
        {"bytes after the end", magic + "\0file:/a.csv\0"s, State::invalid, {}},
        {"a record too long", magic + "file:/" + std::string(ui::kMaxWindowRequestRecord, 'a'), State::invalid, {}},
        {"too much", magic + std::string(ui::kMaxWindowRequestBytes, '\0'), State::invalid, {}},
    };
    for (const auto& test : cases) {
        const auto parsed = ui::parseWindowRequest(test.bytes);
        EXPECT_EQ(parsed.state, test.state) << test.name;
        // An invalid request must yield no files, which is why those rows have an empty list.
        EXPECT_EQ(parsed.request.files, test.files) << test.name;
    }
    std::string many = magic;
    // The loop includes the limit itself, so it adds one file more than allowed.
    for (std::size_t i = 0; i <= ui::kMaxWindowRequestFiles; ++i) many += "file:/a.csv\0"s;
    EXPECT_EQ(ui::parseWindowRequest(many + "\0"s).state, State::invalid) << "too many files";
}

TEST(SingleWindowRequests, OnlyExistingRegularFilesAreOffered) {
    TempFolder base;
    std::ofstream(base / "March.csv") << "bytes";
    fs::create_symlink(base / "March.csv", base / "link.csv");
    fs::create_directory(base / "folder.csv");
    // The pipe is named like an export but is not a regular file; opening it to read would block
    // until something writes to it.
    ASSERT_EQ(::mkfifo((base / "pipe.csv").c_str(), 0600), 0);
    const std::string march = (base / "March.csv").string();
    const std::string link = (base / "link.csv").string();
    // Seven paths go in and three come out. The relative one, the missing one, the folder and the
    // pipe drop out; order and the repeated March.csv stay, and the link keeps its own path
    // instead of its target's.
    EXPECT_EQ(ui::importableFiles({march, "March.csv", (base / "missing.csv").string(), (base / "folder.csv").string(),
                                   (base / "pipe.csv").string(), link, march}),
              (std::vector<std::string>{march, link, march}));
}

}  // namespace
}  // namespace purso::testing

/*
 * Lets one process at a time own the window of a data folder and passes the files and activation
 * token of later launches to it. With a session bus, the owner holds a bus name derived from the
 * folder; without one, it holds a lock file and listens on a local socket. Requests from both ways
 * meet in receive, which filters and queues them, and deliver hands them to the front end. Until
 * serve has named a front end they wait in the queue. release gives up whatever was claimed, when
 * the window closes or the object is destroyed.
 */
#include "ui/SingleWindow.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include <QCryptographicHash>
#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include "platform/DataFolder.h"
#include "platform/DataFolderFiles.h"
#include "platform/FileDescriptor.h"
#include "ui/FrontEnd.h"

namespace purso::ui {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRequestMagic = "purso-window 1";
constexpr std::string_view kFileRecord = "file:";
constexpr std::string_view kTokenRecord = "activation-token:";
constexpr std::string_view kAnswer = "ok\n";
const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");
constexpr const char* kLockFileName = kWindowLockFileName;
constexpr const char* kSocketFileName = kWindowSocketFileName;

// A window that is starting may take a while (its store, its first screen) before it answers.
constexpr int kAnswerTimeoutMs = 30'000;
// How long a window that holds the lock may take to listen on its socket.
constexpr std::chrono::milliseconds kListenWait{3000};
// On the bus this counts tries to take the name; with the socket it counts only the failures after
// kListenWait has passed.
constexpr int kAttempts = 3;
// A connection that sends no complete request in this time is dropped.
constexpr int kIdleConnectionMs = 10'000;

// Keeps 32 of the 64 hex digits, 128 bits, so that names built from it stay short: the bus name
// comes to 17 + 32 = 49 characters. Callers pass a resolved folder, since two spellings of one
// folder would give different hashes.
QString hashOf(const fs::path& folder) {
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(folder.native()), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(32));
}

void say(const char* text) { std::fprintf(stderr, "%s\n", text); }

// Whether the process at the other end of a local socket is this user's.
bool peerIsThisUser(qintptr descriptor) {
    // The kernel fills in these credentials, not the peer. A descriptor of -1, a failed query or
    // an unexpected size all count as another user.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return descriptor >= 0 &&
           ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof credentials && credentials.uid == ::geteuid();
}

// The first key with a non-empty value wins, so the startup id is used only when there is no
// activation token.
QString tokenIn(const QVariantMap& platformData) {
    for (const char* key : {"activation-token", "desktop-startup-id"}) {
        const QString token = platformData.value(QString::fromLatin1(key)).toString();
        if (!token.isEmpty()) return token;
    }
    return {};
}

// The token the desktop gave this process for raising a window, where it gave one.
std::string ownActivationToken() {
    // A variable that is set but empty counts as missing, and the next one is tried.
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
        if (const char* token = std::getenv(name); token && *token) return token;
    return {};
}

// The caller tries again after absent but gives up after unanswered, so a window that is merely
// slow must not be reported as absent.
enum class Delivery { delivered, absent, unanswered };

// Hands the request to the window listening on the socket: delivered once it answered; absent
// when no window listens there (or it went before answering).
Delivery sendOverSocket(const fs::path& socketPath, const std::string& bytes) {
    QLocalSocket socket;
    socket.connectToServer(QFile::decodeName(QByteArray::fromStdString(socketPath.native())));
    if (!socket.waitForConnected(kAnswerTimeoutMs)) return Delivery::absent;
    // Only to a window of this user.
    if (!peerIsThisUser(socket.socketDescriptor())) return Delivery::unanswered;
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Writing and reading share this one deadline, so a slow write leaves less time for the
    // answer. Connecting has its own timeout before it.
    QDeadlineTimer deadline(kAnswerTimeoutMs);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            return socket.state() == QLocalSocket::ConnectedState ? Delivery::unanswered : Delivery::absent;
    // The answer may arrive in pieces, so reading goes on until its 3 bytes are there. A timeout
    // with the connection still open means unanswered; a closed connection means absent.
    QByteArray answer;
    while (answer.size() < static_cast<qsizetype>(kAnswer.size())) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return socket.state() == QLocalSocket::ConnectedState ? Delivery::unanswered : Delivery::absent;
        answer += socket.read(static_cast<qint64>(kAnswer.size()) - answer.size());
    }
    return answer.toStdString() == kAnswer ? Delivery::delivered : Delivery::absent;
}

}  // namespace

// org.freedesktop.Application on the window's object: Activate and Open raise the window, Open
// offers its local files; the window has no actions.
class ApplicationAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    // As a child of the window object, the adaptor is exported with it by ExportAdaptors and
    // deleted with it.
    explicit ApplicationAdaptor(SingleWindow* window) : QDBusAbstractAdaptor(window), window_(window) {}

public slots:
    // receive only queues the request, so the caller gets its reply before the window is raised.
    void Activate(const QVariantMap& platformData) { window_->receive({{}, tokenIn(platformData).toStdString()}); }
    void Open(const QStringList& uris, const QVariantMap& platformData) {
        WindowRequest request{{}, tokenIn(platformData).toStdString()};
        for (const auto& uri : uris) {
            const QUrl url(uri);
            if (url.isLocalFile() && url.host().isEmpty())
                request.files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
            if (request.files.size() >= kMaxWindowRequestFiles) break;
        }
        window_->receive(std::move(request));
    }
    void ActivateAction(const QString&, const QVariantList&, const QVariantMap&) {}

private:
    SingleWindow* window_;
};

// Writes records that each end in a zero byte, and an empty record closes the request. With the
// single file /a/b.csv and no token this gives 14 + 1 bytes of magic, 13 + 1 of file record and 1
// to close, 30 in all. The prefixes keep a record from being empty, even for an empty path, so
// none can be mistaken for the end.
std::string encodeWindowRequest(const WindowRequest& request) {
    std::string bytes(kRequestMagic);
    bytes += '\0';
    for (const auto& file : request.files) {
        bytes += kFileRecord;
        bytes += file;
        bytes += '\0';
    }
    if (!request.activationToken.empty()) {
        bytes += kTokenRecord;
        bytes += request.activationToken;
        bytes += '\0';
    }
    bytes += '\0';
    return bytes;
}

// Keeps no state between calls: the caller passes everything received so far and calls again with
// more bytes while the result is incomplete. The size limits are checked before completeness, so
// input that never ends becomes invalid instead of growing without bound.
ParsedWindowRequest parseWindowRequest(std::string_view bytes) {
    using State = ParsedWindowRequest::State;
    ParsedWindowRequest parsed;
    if (bytes.size() > kMaxWindowRequestBytes) return {State::invalid, {}};
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t end = bytes.find('\0', start);
        const std::string_view record = bytes.substr(start, end == std::string_view::npos ? bytes.npos : end - start);
        if (record.size() > kMaxWindowRequestRecord) return {State::invalid, {}};
        // A partly received magic such as "purso-w" is still a prefix and passes as incomplete,
        // while a wrong first byte is refused at once.
        if (first && !kRequestMagic.starts_with(record)) return {State::invalid, {}};
        if (end == std::string_view::npos) return {State::incomplete, {}};
        if (first) {
            // Once its zero byte is there, the first record must be the whole magic; a mere
            // prefix, or an empty record, is no longer enough.
            if (record != kRequestMagic) return {State::invalid, {}};
            first = false;
        } else if (record.empty()) {
            // The closing record must be the last byte received; anything after it makes the
            // request invalid.
            if (end + 1 != bytes.size()) return {State::invalid, {}};
            parsed.state = State::complete;
            return parsed;
        } else if (record.starts_with(kFileRecord)) {
            const std::string_view file = record.substr(kFileRecord.size());
            if (parsed.request.files.size() >= kMaxWindowRequestFiles) return {State::invalid, {}};
            // A relative path is dropped without failing the request, because it would be resolved
            // against this process's working directory and not the sender's.
            if (file.starts_with('/')) parsed.request.files.emplace_back(file);
        } else if (record.starts_with(kTokenRecord)) {
            parsed.request.activationToken = record.substr(kTokenRecord.size());
        }
        // Records of an unknown kind also end up here and are skipped without an error.
        start = end + 1;
    }
}

// Keeps the order of the paths and drops relative ones, folders and files that do not exist. The
// error code makes a failed lookup count as not a regular file instead of throwing.
std::vector<std::string> importableFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const auto& path : paths) {
        if (files.size() >= kMaxWindowRequestFiles) break;
        std::error_code error;
        if (!path.empty() && path.front() == '/' && path.find('\0') == std::string::npos &&
            fs::is_regular_file(fs::path(path), error))
            files.push_back(path);
    }
    return files;
}

// Makes the different spellings of a folder equal, since the bus name and the hashed socket name
// depend on its exact text. Symbolic links are resolved as far as the path exists and the rest is
// tidied by text alone. If the lookup fails, only the text is normalised.
fs::path resolvedFolder(const fs::path& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error);
    if (error) return folder.lexically_normal();
    fs::path resolved = fs::weakly_canonical(absolute, error);
    if (error) return absolute.lexically_normal();
    // A trailing slash leaves an empty last element.
    if (!resolved.has_filename() && resolved.has_parent_path() && resolved != resolved.root_path())
        resolved = resolved.parent_path();
    return resolved;
}

QString windowBusName(const fs::path& dataFolder) {
    // Each element of a bus name starts with a letter: the hash follows one.
    return QStringLiteral("org.purso.Purso.d") + hashOf(resolvedFolder(dataFolder));
}

// Turns org.purso.Purso.d1f into /org/purso/Purso/d1f. Hyphens are allowed in a bus name but not
// in an object path, so they become underscores.
QString applicationObjectPath(const QString& busName) {
    QString path = QStringLiteral("/") + busName;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

// The owner and later launches must arrive at the same path, so it depends only on the folder and
// the runtime folder. The data folder is preferred, and the hashed name in the runtime folder
// serves when that path is too long. Nothing is returned when neither fits.
std::optional<fs::path> windowSocketPath(const fs::path& dataFolder, const std::optional<fs::path>& runtimeFolder) {
    const fs::path folder = resolvedFolder(dataFolder);
    // One byte is kept for the closing zero. On Linux the field has 108 bytes, so a path of 107
    // still fits and one of 108 does not.
    constexpr std::size_t kAddressRoom = sizeof(sockaddr_un::sun_path) - 1;
    if (const fs::path inFolder = folder / kSocketFileName; inFolder.native().size() <= kAddressRoom) return inFolder;
    if (runtimeFolder && runtimeFolder->is_absolute()) {
        const fs::path inRuntime =
            *runtimeFolder / ("purso-window-" + hashOf(folder).toStdString() + ".socket");
        if (inRuntime.native().size() <= kAddressRoom) return inRuntime;
    }
    return std::nullopt;
}

SingleWindow::SingleWindow() : SingleWindow(dataFolderPath(), QDBusConnection::sessionBus()) {}

SingleWindow::SingleWindow(std::optional<fs::path> dataFolder, QDBusConnection bus)
    : dataFolder_(std::move(dataFolder)), bus_(std::move(bus)) {
    new ApplicationAdaptor(this);
}

SingleWindow::~SingleWindow() { release(); }

// Nothing means that this process goes on to open its window, because it holds the claim or
// because no claim could be decided. 0 means that another window has taken the request, and 1 that
// a window holds the folder but did not answer.
std::optional<int> SingleWindow::claimOrHandOver(const QStringList& files) {
    if (holdsWindow() || !dataFolder_) return std::nullopt;
    // Made as the store makes it, so that the folder has the identity it will have.
    if (!ensurePrivateFolder(*dataFolder_)) return std::nullopt;
    folder_ = resolvedFolder(*dataFolder_);
    WindowRequest request;
    // Paths are made absolute here because the window that receives them may run in another
    // working directory.
    for (const auto& file : files) request.files.push_back(QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());
    request.activationToken = ownActivationToken();
    return bus_.isConnected() ? claimOnBus(request) : claimWithSocket(request);
}

std::optional<int> SingleWindow::claimOnBus(const WindowRequest& request) {
    const QString name = windowBusName(folder_);
    const QString path = applicationObjectPath(name);
    // Served before the name is taken, so that no call finds the name without the object.
    objectRegistered_ = bus_.registerObject(path, this, QDBusConnection::ExportAdaptors);
    if (!objectRegistered_) {
        say("Purso cannot serve its window on the session bus.");
        return std::nullopt;
    }
    objectPath_ = path;
    // Each way out that does not take the name must call this, or the object would stay on the bus
    // without a window behind it.
    const auto giveUpObject = [this] {
        bus_.unregisterObject(objectPath_);
        objectRegistered_ = false;
        objectPath_.clear();
    };
    // The token goes under both keys, so a receiver that reads either one finds it.
    QVariantMap platformData;
    if (!request.activationToken.empty()) {
        const QString token = QString::fromStdString(request.activationToken);
        platformData.insert(QStringLiteral("activation-token"), token);
        platformData.insert(QStringLiteral("desktop-startup-id"), token);
    }
    QStringList uris;
    for (const auto& file : request.files)
        uris.push_back(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(file))).toString(QUrl::FullyEncoded));

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Without queueing, a taken name is reported at once instead of being assigned later.
        // Without replacement, no later launch can take the name from a running window.
        const auto claim = bus_.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                             QDBusConnectionInterface::DontAllowReplacement);
        if (!claim.isValid()) {
            // The bus decides nothing: the window opens as it would without one.
            giveUpObject();
            return std::nullopt;
        }
        // The object stays registered from here on; release removes it together with the name.
        if (claim.value() == QDBusConnectionInterface::ServiceRegistered) {
            busName_ = name;
            return std::nullopt;
        }
        auto call = QDBusMessage::createMethodCall(name, path, kApplicationInterface,
                                                   uris.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
        if (uris.isEmpty())
            call << platformData;
        else
            call << uris << platformData;
        // Blocks until the reply or the timeout. An error reply is not final by itself: the check
        // below decides whether the name still has an owner.
        const QDBusMessage answer = bus_.call(call, QDBus::Block, kAnswerTimeoutMs);
        if (answer.type() == QDBusMessage::ReplyMessage) {
            giveUpObject();
            return 0;
        }
        // A window that went away meanwhile leaves the name free: it is tried again.
        if (bus_.interface()->isServiceRegistered(name).value()) break;
    }
    giveUpObject();
    say("A Purso window is open on this data folder but does not answer.");
    return 1;
}

// The lock decides who owns the window and the socket only carries requests. Each round tries the
// lock again before sending, so a launch takes over as soon as the former owner has gone.
std::optional<int> SingleWindow::claimWithSocket(const WindowRequest& request) {
    std::optional<fs::path> runtimeFolder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) runtimeFolder = fs::path(runtime);
    const auto socketPath = windowSocketPath(folder_, runtimeFolder);
    const std::string bytes = encodeWindowRequest(request);
    const auto listenDeadline = std::chrono::steady_clock::now() + kListenWait;
    for (int attempt = 0; attempt < kAttempts;) {
        auto lock = FileLock::tryAcquire(folder_ / kLockFileName);
        // Without a lock file nothing is decided: the window opens as it would alone.
        if (!lock) return std::nullopt;
        // The outer result tells whether the lock file could be used at all, the inner one whether
        // this process got the lock.
        if (*lock) {
            lock_ = std::move(*lock);
            // If listening fails, the window still opens: the held lock alone keeps a second one
            // off this folder.
            if (socketPath && !listen(*socketPath)) say("Purso cannot listen for other windows on this data folder.");
            return std::nullopt;
        }
        // Another process holds the lock and there is no path to reach it by, so the launch ends
        // with 1.
        if (!socketPath) break;
        switch (sendOverSocket(*socketPath, bytes)) {
            case Delivery::delivered: return 0;
            // This ends the loop, as the break itself leaves only the switch.
            case Delivery::unanswered: attempt = kAttempts; break;
            case Delivery::absent:
                // The window that holds the lock is about to listen, or has just gone.
                if (std::chrono::steady_clock::now() > listenDeadline) ++attempt;
                // With a pause of 20 ms, absent replies cost no attempt during the first 3
                // seconds. After that each one counts, and the third ends the loop.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                break;
        }
    }
    say("A Purso window is open on this data folder but does not answer.");
    return 1;
}

bool SingleWindow::listen(const fs::path& socketPath) {
    // Only while the lock is held: a socket left there is a window's that has gone.
    struct stat status {};
    // lstat does not follow a symbolic link, so a link at this path is refused as not being a
    // socket. Only a socket owned by this user is removed, which is needed because bind fails on a
    // path that exists.
    if (::lstat(socketPath.c_str(), &status) == 0) {
        if (!S_ISSOCK(status.st_mode) || status.st_uid != ::geteuid()) return false;
        if (::unlink(socketPath.c_str()) != 0) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) return false;
    // The address starts zeroed, and the copy below includes the closing zero of the path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.native().size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.native().size() + 1);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    // Recorded only after bind has created the file, so release never unlinks a path that this
    // object did not make. The mode is then set before listening starts, and until then no
    // connection is accepted.
    socketPath_ = socketPath;
    // The folder is private already; the socket is the owner's only as well.
    if (::chmod(socketPath.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd.get(), 16) != 0) {
        ::unlink(socketPath.c_str());
        socketPath_.clear();
        return false;
    }
    // The server takes over a descriptor that is already listening. Once that succeeds the server
    // closes it, so fd must give it up.
    server_ = std::make_unique<QLocalServer>();
    if (!server_->listen(fd.get())) {
        server_.reset();
        ::unlink(socketPath.c_str());
        socketPath_.clear();
        return false;
    }
    (void)fd.release();
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleWindow::acceptConnections);
    return true;
}

void SingleWindow::acceptConnections() {
    // One signal may stand for several waiting connections, so all of them are taken here.
    while (QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A request may arrive in several pieces, so they are collected here. The handler holds
        // the buffer, which lasts as long as the connection to the socket's signal.
        auto received = std::make_shared<std::string>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            const QByteArray bytes = socket->readAll();
            received->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            auto parsed = parseWindowRequest(*received);
            using State = ParsedWindowRequest::State;
            if (parsed.state == State::incomplete) return;
            if (parsed.state == State::invalid) {
                socket->abort();
                socket->deleteLater();
                return;
            }
            received->clear();
            // The answer confirms receipt, not that the window was raised. disconnectFromServer
            // sends what is still unwritten before it closes, where abort would discard it.
            socket->write(kAnswer.data(), static_cast<qint64>(kAnswer.size()));
            socket->disconnectFromServer();
            receive(std::move(parsed.request));
        });
        // The time runs from the moment of accepting, and further bytes do not extend it. With the
        // socket as context, the timer does nothing once the socket has been deleted.
        QTimer::singleShot(kIdleConnectionMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    }
}

bool SingleWindow::holdsWindow() const { return !busName_.isEmpty() || lock_.has_value(); }

// Runs when the window closes and again on destruction. Each part is cleared after it is given up,
// so a second call changes nothing. The name goes before the object, so that no caller finds the
// name without something to answer it.
void SingleWindow::release() {
    if (!busName_.isEmpty()) {
        bus_.interface()->unregisterService(busName_);
        busName_.clear();
    }
    if (objectRegistered_) {
        bus_.unregisterObject(objectPath_);
        objectRegistered_ = false;
        objectPath_.clear();
    }
    if (server_) {
        server_->close();
        server_.reset();
    }
    // The socket goes while the lock is still held, so that it is never a later window's.
    if (!socketPath_.empty()) {
        ::unlink(socketPath_.c_str());
        socketPath_.clear();
    }
    lock_.reset();
}

void SingleWindow::serve(FrontEnd& frontEnd) {
    frontEnd_ = &frontEnd;
    connect(&frontEnd, &FrontEnd::windowClosed, this, &SingleWindow::release);
    // Hands over the requests that arrived before there was a front end.
    deliver();
}

void SingleWindow::receive(WindowRequest request) {
    // Both the bus and the socket lead here, so the files are checked once for both, in the
    // receiving process.
    request.files = importableFiles(request.files);
    waiting_.push_back(std::move(request));
    // From the event loop, as a drop reaches the window.
    QMetaObject::invokeMethod(this, &SingleWindow::deliver, Qt::QueuedConnection);
}

void SingleWindow::deliver() {
    if (!frontEnd_) return;
    // The queue is emptied before the loop, so a request that arrives during delivery goes into a
    // fresh one and does not disturb the iteration. When several calls are queued, the first
    // delivers everything and the others find nothing.
    auto requests = std::exchange(waiting_, {});
    for (const auto& request : requests) {
        bringToFront(QString::fromStdString(request.activationToken));
        // While the application is locked the files wait for the PIN; during an import, for it.
        for (const auto& file : request.files) frontEnd_->openFile(QFile::decodeName(QByteArray::fromStdString(file)));
    }
}

void SingleWindow::bringToFront(const QString& activationToken) {
    auto* window = frontEnd_ ? frontEnd_->window() : nullptr;
    if (!window) return;
    // Wayland lets a window take the focus with the token of the launch that asked for it; Qt
    // uses the one in the environment at the next activation.
    if (!activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    // Clears only the minimized flag, so a window that was maximized or full screen comes back
    // that way.
    if (window->windowStates() & Qt::WindowMinimized) window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    if (!window->isVisible()) window->show();
    // Without a window system (offscreen) there is nothing to raise the window above.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("offscreen"))) window->raise();
    // Activation is asked for last, once the window is restored and shown and the token is in the
    // environment.
    window->requestActivate();
}

}  // namespace purso::ui

#include "SingleWindow.moc"

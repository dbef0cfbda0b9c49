#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/PrivateFiles.h"

class QLocalServer;

namespace purso::ui {

class FrontEnd;

// What a second `purso` hands to the window open on its data folder: the files to offer for
// import, in order, and the desktop's activation token for raising the window (may be empty).
struct WindowRequest {
    std::vector<std::string> files;
    std::string activationToken;

    friend bool operator==(const WindowRequest&, const WindowRequest&) = default;
};

// Bounds of a request: larger ones are refused whole.
inline constexpr std::size_t kMaxWindowRequestBytes = 1 << 20;
inline constexpr std::size_t kMaxWindowRequestFiles = 256;
inline constexpr std::size_t kMaxWindowRequestRecord = 4096;

// A request as the local socket carries it: NUL-terminated records, "purso-window 1" first, then
// "file:<path>" for each file and "activation-token:<token>", and an empty record at the end.
std::string encodeWindowRequest(const WindowRequest& request);

// What has arrived of a request so far. Invalid: not a request, a record or the whole beyond the
// bounds, or bytes after its end. Records of other kinds are skipped, and so are files whose path
// is not absolute.
struct ParsedWindowRequest {
    enum class State { incomplete, complete, invalid };
    State state = State::incomplete;
    WindowRequest request;
};
ParsedWindowRequest parseWindowRequest(std::string_view bytes);

// The paths of `paths` that can be offered for import: absolute paths of regular files that exist
// (through links too), in order, at most kMaxWindowRequestFiles.
std::vector<std::string> importableFiles(const std::vector<std::string>& paths);

// The folder as one path whatever its spelling (links, "." and "..", a trailing slash), as far as
// it exists.
std::filesystem::path resolvedFolder(const std::filesystem::path& folder);
// The session bus name of the window on a data folder: "org.purso.Purso.d" and 32 hexadecimal
// digits of the SHA-256 of its resolved path.
QString windowBusName(const std::filesystem::path& dataFolder);
// The object path that org.freedesktop.Application prescribes for a bus name: "/" and the name
// with "." as "/" and "-" as "_".
QString applicationObjectPath(const QString& busName);
// Where the window listens where there is no session bus: "<data folder>/window.socket", or
// "<runtime folder>/purso-window-<hash>.socket" when the first is too long for a socket's address
// (108 bytes); nothing when neither fits. Both named by the resolved data folder.
std::optional<std::filesystem::path> windowSocketPath(const std::filesystem::path& dataFolder,
                                                      const std::optional<std::filesystem::path>& runtimeFolder);

// One window per data folder. The first `purso` on a data folder holds it: a well-known name on the
// session bus (windowBusName, serving org.freedesktop.Application) or, without a session bus, a
// lock on "window.lock" in the data folder and a local socket (windowSocketPath). A later `purso`
// on the same folder hands its files over to that window, which comes to the front and offers
// them as if they were dropped on it, and exits before it opens the store.
class SingleWindow final : public QObject {
    Q_OBJECT

public:
    // On the data folder that `purso` opens (dataFolderPath) and the session bus.
    SingleWindow();
    // On that data folder and bus; a bus that is not connected means the local socket.
    SingleWindow(std::optional<std::filesystem::path> dataFolder, QDBusConnection bus);
    ~SingleWindow() override;

    // Before the store opens. Nothing: this process is the window on its data folder (or there is
    // no deciding it, without a data folder), so the start goes on. Otherwise the exit status:
    // 0 when the window on the folder took `files` (named as on the command line, resolved against
    // the working folder) and comes to the front; 1 when a window holds the folder but does not
    // answer, which standard error says.
    std::optional<int> claimOrHandOver(const QStringList& files);

    // Requests reach the front end from now on, those that came before first, until its window
    // closes: the folder is given up then.
    void serve(FrontEnd& frontEnd);
    // Whether this process holds its data folder's window.
    bool holdsWindow() const;
    // Gives the data folder's window up: the bus name, or the socket and then the lock.
    void release();

    // A request of another `purso` (from the bus or the socket): only importable files are offered.
    void receive(WindowRequest request);

private:
    std::optional<int> claimOnBus(const WindowRequest& request);
    std::optional<int> claimWithSocket(const WindowRequest& request);
    bool listen(const std::filesystem::path& socketPath);
    void acceptConnections();
    void deliver();
    void bringToFront(const QString& activationToken);

    std::optional<std::filesystem::path> dataFolder_;
    std::filesystem::path folder_;  // resolved
    QDBusConnection bus_;
    QString busName_;
    QString objectPath_;
    bool objectRegistered_ = false;
    std::unique_ptr<QLocalServer> server_;
    std::filesystem::path socketPath_;
    std::optional<FileLock> lock_;
    std::vector<WindowRequest> waiting_;
    QPointer<FrontEnd> frontEnd_;
};

}  // namespace purso::ui

#include "platform/PrivateFiles.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/FileDescriptor.h"

namespace purso {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kPrivateFile = S_IRUSR | S_IWUSR;
constexpr mode_t kPrivateFolder = S_IRWXU;
constexpr std::string_view kTemporaryMarker = ".purso-tmp-";

PrivateFileError failure(int error, std::string message) {
    return {std::error_code(error, std::generic_category()), std::move(message)};
}

PrivateFileError failure(int error, std::string_view step, const fs::path& path) {
    return failure(error, fmt::format("cannot {} {}: {}", step, path.string(),
                                      std::generic_category().message(error)));
}


bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// File systems stamp a write with the clock tick (milliseconds); the exact time lets two
// versions written within one tick tell apart by their stamps.
bool stampPrecisely(int fd) {
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return true;
    const timespec times[2] = {now, now};
    return ::futimens(fd, times) == 0;
}

bool isFolder(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

fs::path folderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

std::expected<void, PrivateFileError> ensurePrivateFolder(const fs::path& folder) {
    if (folder.empty()) return std::unexpected(failure(ENOENT, "make", folder));
    // The missing folders, innermost first.
    std::vector<fs::path> missing;
    fs::path at = folder.lexically_normal();
    if (!at.has_filename() && at.has_relative_path()) at = at.parent_path();  // "a/b/" names "a/b"
    for (;;) {
        struct stat status {};
        if (::stat(at.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) return std::unexpected(failure(ENOTDIR, "make", at));
            break;
        }
        if (errno != ENOENT) return std::unexpected(failure(errno, "look at", at));
        missing.push_back(at);
        const fs::path parent = at.parent_path();
        if (parent.empty() || parent == at) break;
        at = parent;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), kPrivateFolder) != 0) {
            const int error = errno;
            // Another process made it meanwhile: fine, as long as it is a folder.
            if (error == EEXIST && isFolder(*it)) continue;
            return std::unexpected(failure(error, "make", *it));
        }
        // mkdir's mode is narrowed by the umask; this one is exact.
        if (::chmod(it->c_str(), kPrivateFolder) != 0)
            return std::unexpected(failure(errno, "restrict", *it));
    }
    return {};
}

std::string temporaryPrefix(const fs::path& file) {
    return "." + file.filename().string() + std::string(kTemporaryMarker);
}

std::expected<void, PrivateFileError> writeFileAtomically(const fs::path& file, std::string_view bytes,
                                                          std::string_view prefix) {
    const fs::path folder = folderOf(file);
    std::string temporary =
        (folder / ((prefix.empty() ? temporaryPrefix(file) : std::string(prefix)) + "XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) return std::unexpected(failure(errno, "write in", folder));
    // Locked until it is renamed or removed: removeStaleTemporaries leaves it alone meanwhile.
    ::flock(fd.get(), LOCK_EX | LOCK_NB);

    int writeError = 0;
    const char* step = "write";
    if (::fchmod(fd.get(), kPrivateFile) != 0) {
        writeError = errno;
        step = "restrict";
    } else if (!writeAll(fd.get(), bytes) || !stampPrecisely(fd.get()) || ::fsync(fd.get()) != 0) {
        writeError = errno;
    }
    if (!fd.close() && writeError == 0) writeError = errno;
    if (writeError != 0) {
        ::unlink(temporary.c_str());
        return std::unexpected(failure(writeError, step, temporary));
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return std::unexpected(failure(renameError, "replace", file));
    }
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() < 0 || ::fsync(folderFd.get()) != 0)
        return std::unexpected(failure(errno, "sync", folder));
    return {};
}

void removeLeftoverTemporaries(const fs::path& file) {
    const std::string prefix = temporaryPrefix(file);
    std::error_code ec;
    fs::directory_iterator entries(folderOf(file), ec);
    if (ec) return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        // mkostemp's six characters follow the prefix.
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) fs::remove(entry.path(), ec);
    }
}

std::expected<FileDescriptor, PrivateFileError> makeNamelessPrivateFile(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, kPrivateFile));
    if (fd.get() < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = (folder / ".purso-spool-XXXXXX").string();
        fd = FileDescriptor(::mkostemp(name.data(), O_CLOEXEC));
        if (fd.get() >= 0) ::unlink(name.c_str());
    }
    if (fd.get() < 0) return std::unexpected(failure(errno, "write in", folder));
    if (::fchmod(fd.get(), kPrivateFile) != 0) return std::unexpected(failure(errno, "restrict", folder));
    return fd;
}

namespace {

// The lock file open and checked, not yet locked. O_NONBLOCK only guards the open against a pipe
// under the name; flock still waits. A link under the name is refused, never followed: it could
// lead the lock (and its mode) elsewhere.
std::expected<FileDescriptor, PrivateFileError> openLockFile(const fs::path& lockFile) {
    FileDescriptor fd(
        ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, kPrivateFile));
    if (fd.get() < 0) return std::unexpected(failure(errno, "open", lockFile));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return std::unexpected(failure(errno, "look at", lockFile));
    if (!S_ISREG(status.st_mode)) return std::unexpected(failure(EINVAL, "lock (not a regular file)", lockFile));
    if ((status.st_mode & 07777) != kPrivateFile && status.st_uid == ::geteuid())
        ::fchmod(fd.get(), kPrivateFile);  // best effort: a lock file holds no data
    return fd;
}

}  // namespace

std::expected<FileLock, PrivateFileError> FileLock::acquire(const fs::path& lockFile) {
    auto fd = openLockFile(lockFile);
    if (!fd) return std::unexpected(std::move(fd.error()));
    while (::flock(fd->get(), LOCK_EX) != 0)
        if (errno != EINTR) return std::unexpected(failure(errno, "lock", lockFile));
    return FileLock(fd->release());
}

std::expected<std::optional<FileLock>, PrivateFileError> FileLock::tryAcquire(const fs::path& lockFile) {
    auto fd = openLockFile(lockFile);
    if (!fd) return std::unexpected(std::move(fd.error()));
    while (::flock(fd->get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return std::optional<FileLock>();
        if (errno != EINTR) return std::unexpected(failure(errno, "lock", lockFile));
    }
    return std::optional<FileLock>(FileLock(fd->release()));
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

void removeStaleTemporaries(const fs::path& folder, std::string_view prefix, std::chrono::seconds minimumAge) {
    std::error_code error;
    fs::directory_iterator items(folder, error);
    if (error) return;
    const auto now = std::chrono::system_clock::now();
    for (const fs::directory_iterator end; items != end; items.increment(error)) {
        if (error) return;
        const std::string name = items->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        FileDescriptor fd(::open(items->path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        if (fd.get() < 0) continue;
        struct stat info {};
        const bool regular = ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
        const auto changed = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
        // A live writer holds its lock; taking it here keeps a new writer of the same name out
        // until the file is gone.
        if (regular && now - changed >= minimumAge && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(items->path().c_str());
    }
}

fs::path damagedFileName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string base = file.string() + ".damaged-" + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n)
        candidate = fmt::format("{}-{}", base, n);
    return candidate;
}

}  // namespace purso

#include "exchange/PrivateFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace purso {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

bool writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::expected<void, std::error_code> writePrivateFile(const fs::path& target, std::string_view data,
                                                      std::string_view temporaryPrefix) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string temporary = (folder / (std::string(temporaryPrefix) + "XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return std::unexpected(lastError());
    // Locked until it is renamed or removed: a later run's clean-up leaves it alone meanwhile.
    ::flock(fd, LOCK_EX | LOCK_NB);
    std::error_code error;
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || !writeAll(fd, data) || ::fsync(fd) != 0) error = lastError();
    if (::close(fd) != 0 && !error) error = lastError();
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = lastError();
    if (error) {
        ::unlink(temporary.c_str());
        return std::unexpected(error);
    }
    // The rename itself must survive a power loss too.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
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
        const int fd = ::open(items->path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        const auto changed = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
        // A live writer holds its lock; taking it here keeps a new writer of the same name out
        // until the file is gone.
        if (regular && now - changed >= minimumAge && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(items->path().c_str());
        ::close(fd);
    }
}

}  // namespace purso

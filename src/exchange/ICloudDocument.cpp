#include "exchange/ICloudDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace purso {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool ICloudDocument::fail(std::error_code error) {
    if (delegate) delegate->documentDidFail(fileURL_, error);
    return false;
}

bool ICloudDocument::open() {
    const int fd = ::open(fileURL_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(lastError());
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const auto error = lastError();
            ::close(fd);
            return fail(error);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    contents = std::move(bytes);
    state_ = State::normal;
    return true;
}

bool ICloudDocument::saveForCreating() {
    const auto folder = fileURL_.parent_path();
    std::string temporary = (folder / ".purso-save-XXXXXX").string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        state_ = State::savingError;
        return fail(lastError());
    }
    bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    std::error_code error = ok ? std::error_code{} : lastError();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = lastError();
    }
    if (ok && ::rename(temporary.c_str(), fileURL_.c_str()) != 0) {
        ok = false;
        error = lastError();
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        state_ = State::savingError;
        return fail(error);
    }
    // The rename itself must survive a power loss too.
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    state_ = State::normal;
    return true;
}

}  // namespace purso

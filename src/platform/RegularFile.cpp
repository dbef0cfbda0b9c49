#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>

namespace purso {

namespace {

FileStamp stampOf(const struct stat& status) {
    return FileStamp{
        .device = static_cast<std::uint64_t>(status.st_dev),
        .inode = static_cast<std::uint64_t>(status.st_ino),
        .size = static_cast<std::int64_t>(status.st_size),
        .modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec),
        .modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec),
        .changedSeconds = static_cast<std::int64_t>(status.st_ctim.tv_sec),
        .changedNanoseconds = static_cast<std::int64_t>(status.st_ctim.tv_nsec),
    };
}

RegularFileError systemFailure(int error) {
    using Kind = RegularFileError::Kind;
    return {error == ENOENT ? Kind::absent : Kind::unreadable, error};
}

}  // namespace

std::expected<OpenedFile, RegularFileError> openRegularFile(const std::filesystem::path& file) {
    using Kind = RegularFileError::Kind;
    // O_NONBLOCK: opening a pipe without a writer would otherwise wait for one.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return std::unexpected(systemFailure(errno));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return std::unexpected(RegularFileError{Kind::unreadable, errno});
    if (!S_ISREG(status.st_mode)) return std::unexpected(RegularFileError{Kind::notRegular});
    // A regular file never blocks; the flag only had to keep the open itself from waiting.
    if (const int flags = ::fcntl(fd.get(), F_GETFL); flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return OpenedFile{std::move(fd), stampOf(status)};
}

std::expected<RegularFileContents, RegularFileError> readRegularFile(const std::filesystem::path& file,
                                                                     std::size_t maxBytes) {
    using Kind = RegularFileError::Kind;
    auto opened = openRegularFile(file);
    if (!opened) return std::unexpected(opened.error());
    const int fd = opened->fd.get();
    if (opened->stamp.size < 0 || static_cast<std::uintmax_t>(opened->stamp.size) > maxBytes)
        return std::unexpected(RegularFileError{Kind::tooLarge});

    RegularFileContents contents;
    contents.stamp = opened->stamp;
    try {
        // The file may grow while it is read: one byte more than allowed is enough to know.
        const std::size_t capacity = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
        contents.bytes.resize(std::min(static_cast<std::size_t>(opened->stamp.size) + 1, capacity));
        std::size_t filled = 0;
        for (;;) {
            if (filled == contents.bytes.size()) {
                if (filled > maxBytes) return std::unexpected(RegularFileError{Kind::tooLarge});
                contents.bytes.resize(std::min(filled * 2 + 1, capacity));
            }
            const ssize_t n = ::read(fd, contents.bytes.data() + filled, contents.bytes.size() - filled);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                return std::unexpected(RegularFileError{Kind::unreadable, errno});
            }
            filled += static_cast<std::size_t>(n);
        }
        if (filled > maxBytes) return std::unexpected(RegularFileError{Kind::tooLarge});
        contents.bytes.resize(filled);
    } catch (const std::bad_alloc&) {
        return std::unexpected(RegularFileError{Kind::unreadable, ENOMEM});
    }
    return contents;
}

std::expected<FileStamp, RegularFileError> fileStamp(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::unexpected(systemFailure(errno));
    return stampOf(status);
}

}  // namespace purso

#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "platform/FileDescriptor.h"

namespace purso {

// What identifies one version of a file's contents cheaply: a replaced file has another inode, a
// file rewritten in place another size or modification time. Compare two stamps to learn whether
// a file may have changed without reading it.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct RegularFileError {
    enum class Kind {
        absent,      // nothing under the name (or a dangling link)
        notRegular,  // a folder, a pipe, a device, a socket, ...
        tooLarge,    // more bytes than the caller accepts
        unreadable,  // no permission, an input/output error, no memory
    };
    Kind kind;
    int systemError = 0;  // the errno behind absent and unreadable, else 0

    friend bool operator==(const RegularFileError&, const RegularFileError&) = default;
};

struct RegularFileContents {
    std::string bytes;
    FileStamp stamp;  // of the file as it was opened, before its bytes were read
};

struct OpenedFile {
    FileDescriptor fd;
    FileStamp stamp;  // size included
};

// Opens a regular file for reading, following links, without ever blocking on it: the open does
// not wait for a FIFO's writer, and anything fstat does not call a regular file is refused
// (notRegular) before a byte is read. The descriptor blocks as usual afterwards.
std::expected<OpenedFile, RegularFileError> openRegularFile(const std::filesystem::path& file);

// Reads a regular file whole, following links, when it holds at most maxBytes bytes. The file is
// opened without blocking and checked before any byte is read, so a pipe or a device under the
// name never hangs the caller and never fills its memory. Never throws.
std::expected<RegularFileContents, RegularFileError> readRegularFile(const std::filesystem::path& file,
                                                                     std::size_t maxBytes);

// The stamp of what the name refers to now (links followed); absent as in readRegularFile,
// any other failure as unreadable.
std::expected<FileStamp, RegularFileError> fileStamp(const std::filesystem::path& file);

}  // namespace purso

#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/FileDescriptor.h"

namespace purso {

// Files and folders of the journal are the user's alone: folders we make are 0700 and files we
// make 0600, whatever the process's umask.

struct PrivateFileError {
    std::error_code code;
    std::string message;  // names the step and the path, for diagnostics

    friend bool operator==(const PrivateFileError&, const PrivateFileError&) = default;
};

// Makes the folder and any missing parents, each 0700. A folder that exists already is left as it
// is (it may be one the user chose and shares). Fails when the path names something that is not
// a folder.
std::expected<void, PrivateFileError> ensurePrivateFolder(const std::filesystem::path& folder);

// Replaces the file with the bytes so that a crash or power loss leaves either the old file or
// the complete new one: a temporary file "<folder>/<prefix>XXXXXX" with mode 0600, locked while
// it is written, fsync, rename over the file, fsync of the folder. The prefix is
// temporaryPrefix(file) unless the caller names one. The folder must exist. The temporary file is
// removed on every failure before the rename; after a failed folder sync the new file is in
// place but may not survive a power loss. The new file is 0600 even when the old one was not,
// and its modification time is the exact time of the write (see FileStamp).
std::expected<void, PrivateFileError> writeFileAtomically(const std::filesystem::path& file,
                                                          std::string_view bytes, std::string_view prefix = {});

// The start of the names of writeFileAtomically's temporary files for this file:
// ".<name>.purso-tmp-".
std::string temporaryPrefix(const std::filesystem::path& file);

// A name beside `file` that nothing has yet, for keeping a damaged file aside:
// "<file>.damaged-<UTC time>", with a number after it when that name is taken, so an earlier
// damaged file is never replaced by a later one.
std::filesystem::path damagedFileName(const std::filesystem::path& file);

// Removes temporary files that writeFileAtomically left for this file when a process died
// mid-write. Call it only while nobody else can be writing the file (under its FileLock).
void removeLeftoverTemporaries(const std::filesystem::path& file);

// How long a temporary file of ours must have been left unchanged before a later run may take it
// for the remains of a run that was killed. Far longer than any write takes, so that a write of
// another device that a synchronisation client is copying in is never taken for one.
inline constexpr std::chrono::seconds kStaleTemporaryAge{3600};

// Removes the files of `folder` (not below it) whose names start with `prefix`, that no process
// holds locked and that have not changed for `minimumAge`: temporary files of a run that ended
// before it could rename or remove them, in a folder others may write too (a synced folder).
// Links and anything but regular files are left alone.
void removeStaleTemporaries(const std::filesystem::path& folder, std::string_view prefix,
                            std::chrono::seconds minimumAge = kStaleTemporaryAge);

// A private file without a name in the folder (O_TMPFILE, or a file unlinked at once where the
// file system has no nameless files), open for reading and writing: the space goes with the
// descriptor, whatever ends the process.
std::expected<FileDescriptor, PrivateFileError> makeNamelessPrivateFile(const std::filesystem::path& folder);

// An exclusive advisory lock (flock) on a lock file, held until the object goes away; the lock
// file is made 0600 when missing and never removed, so every process locks the same inode. A
// process that dies releases its locks.
class FileLock {
public:
    // Waits until the lock is free. Fails when the lock file cannot be made or opened, is a link
    // (never followed) or is not a regular file.
    static std::expected<FileLock, PrivateFileError> acquire(const std::filesystem::path& lockFile);
    // Takes the lock only when it is free: nothing while another open file holds it (another
    // process, or another FileLock of this one). A symbolic link under the name is refused.
    static std::expected<std::optional<FileLock>, PrivateFileError> tryAcquire(const std::filesystem::path& lockFile);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace purso

#pragma once

// The POSIX record locks a process holds, as the kernel lists them in /proc/locks: SQLite's
// locks on the journal (a shared lock on the journal file for as long as a connection is open
// in WAL mode, and one on the -shm file) vanish when any descriptor of the file is closed in
// that process, which is what these helpers catch.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace purso::testing {

// Whether process `pid` holds a POSIX (or open file description) lock on `file`.
inline bool holdsPosixLock(const std::filesystem::path& file, pid_t pid = ::getpid()) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: POSIX  ADVISORY  READ 1234 fe:00:56789 0 EOF"; a waiter's line starts "1: -> ".
        std::istringstream fields(line);
        std::string number, kind, mode, access, owner, where;
        fields >> number >> kind;
        if (kind == "->") fields >> kind;
        fields >> mode >> access >> owner >> where;
        if ((kind != "POSIX" && kind != "OFDLCK") || owner != std::to_string(pid)) continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
        if (inode == info.st_ino && major == ::major(info.st_dev) && minor == ::minor(info.st_dev)) return true;
    }
    return false;
}

// Whether this process still holds SQLite's locks on an open WAL journal: on the journal file
// and on its -shm file.
inline bool holdsJournalLocks(const std::filesystem::path& journal) {
    return holdsPosixLock(journal) && holdsPosixLock(journal.string() + "-shm");
}

}  // namespace purso::testing

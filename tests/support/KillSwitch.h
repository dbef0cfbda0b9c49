#pragma once

// A process that dies at a chosen moment of its file work, for tests of what a crash leaves.
//
// Once armed with k, the process ends at once (_exit, no clean-up of any kind) just before its
// k-th file step: a write to a regular file, a sync, a truncation, a rename or an unlink, by this
// code or by SQLite. The steps before it have happened, the k-th has not. The C library's calls
// are wrapped by defining them here, so this header goes into exactly ONE source file of a test
// executable; disarmed, the wrappers only pass the call on.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <vector>

namespace purso::testing::killswitch {

inline constexpr int kKilledStatus = 86;

// Steps left before the process dies (0: disarmed), and steps taken since arming.
inline std::atomic<long> remaining{0};
inline std::atomic<long> taken{0};

inline void arm(long killAt) {
    taken = 0;
    remaining = killAt;
}

// Disarms; returns the steps taken since arming.
inline long disarm() {
    remaining = 0;
    return taken;
}

inline void step() {
    if (remaining.load() == 0) return;
    ++taken;
    if (--remaining == 0) _exit(kKilledStatus);
}

inline void stepOnFile(int fd) {
    if (remaining.load() == 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) step();
}

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// How a child run ended: completed (with whether the operation succeeded and how many file
// steps it took) or killed at its armed step.
struct ChildEnd {
    bool killed = false;
    bool succeeded = false;
    long steps = 0;
    int rawStatus = 0;
};

// Runs `operation` in a forked child. The operation arms the switch itself (with the value it is
// given: the step to die at, or LONG_MAX to only count) at the moment it starts its file work,
// and returns whether it succeeded. The child never returns into the test.
inline ChildEnd runChild(long killAt, const std::function<bool(long armWith)>& operation) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        bool succeeded = false;
        try {
            succeeded = operation(killAt > 0 ? killAt : LONG_MAX);
        } catch (...) {
        }
        const long steps = disarm();
        [[maybe_unused]] auto written = ::write(channel[1], &steps, sizeof steps);
        _exit(succeeded ? 0 : 3);
    }
    ::close(channel[1]);
    ChildEnd end;
    if (::read(channel[0], &end.steps, sizeof end.steps) != sizeof end.steps) end.steps = -1;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    end.rawStatus = status;
    end.killed = WIFEXITED(status) && WEXITSTATUS(status) == kKilledStatus;
    end.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return end;
}

// The steps to die at: every one of 1..total when they are few, else the first, the last and a
// spread drawn from a fixed seed (the same points on every run).
inline std::vector<long> killPoints(long total, std::size_t count, unsigned seed) {
    std::set<long> points;
    if (total <= static_cast<long>(count)) {
        for (long k = 1; k <= total; ++k) points.insert(k);
    } else {
        points = {1, total};
        std::mt19937 random(seed);
        std::uniform_int_distribution<long> any(1, total);
        while (points.size() < count) points.insert(any(random));
    }
    return {points.begin(), points.end()};
}

}  // namespace purso::testing::killswitch

// The wrapped calls of the C library.
extern "C" {

ssize_t write(int fd, const void* bytes, size_t size) {
    static const auto real = purso::testing::killswitch::next<ssize_t (*)(int, const void*, size_t)>("write");
    purso::testing::killswitch::stepOnFile(fd);
    return real(fd, bytes, size);
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
    static const auto real = purso::testing::killswitch::next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    purso::testing::killswitch::stepOnFile(fd);
    return real(fd, bytes, size, offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t size, off64_t offset) {
    static const auto real =
        purso::testing::killswitch::next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    purso::testing::killswitch::stepOnFile(fd);
    return real(fd, bytes, size, offset);
}

int fsync(int fd) {
    static const auto real = purso::testing::killswitch::next<int (*)(int)>("fsync");
    purso::testing::killswitch::step();
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = purso::testing::killswitch::next<int (*)(int)>("fdatasync");
    purso::testing::killswitch::step();
    return real(fd);
}

int ftruncate(int fd, off_t length) {
    static const auto real = purso::testing::killswitch::next<int (*)(int, off_t)>("ftruncate");
    purso::testing::killswitch::stepOnFile(fd);
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    static const auto real = purso::testing::killswitch::next<int (*)(int, off64_t)>("ftruncate64");
    purso::testing::killswitch::stepOnFile(fd);
    return real(fd, length);
}

int rename(const char* from, const char* to) noexcept {
    static const auto real = purso::testing::killswitch::next<int (*)(const char*, const char*)>("rename");
    purso::testing::killswitch::step();
    return real(from, to);
}

int unlink(const char* path) noexcept {
    static const auto real = purso::testing::killswitch::next<int (*)(const char*)>("unlink");
    purso::testing::killswitch::step();
    return real(path);
}

}  // extern "C"

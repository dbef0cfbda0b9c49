#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace purso::testing {

// A second process (forked: call it while the test's process has no other thread) that opens the
// file with SQLite and reads it, so that it holds SQLite's locks on it like any program connected
// to the journal, until end() or the object goes. connected() says whether it got that far.
class ConnectedProcess {
public:
    explicit ConnectedProcess(const std::filesystem::path& journal) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            sqlite3* db = nullptr;
            char answer = 'n';
            if (sqlite3_open_v2(journal.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK)
                answer = 'y';
            (void)!::write(ready[1], &answer, 1);
            char byte;
            while (::read(release[0], &byte, 1) > 0) {
            }
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char answer = 'n';
        connected_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~ConnectedProcess() { end(); }

    bool connected() const { return connected_; }
    void end() {
        if (pid_ <= 0) return;
        ::close(release_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool connected_ = false;
};

}  // namespace purso::testing

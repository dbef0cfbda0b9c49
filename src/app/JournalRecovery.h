#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/BackupFile.h"
#include "storage/StoreOpenFailure.h"

namespace purso {

class AllDependencies;

// A backup the journal can be restored from: a file of the backup folder on this device whose
// name follows the backups' grammar.
struct RecoveryBackup {
    BackupFile backup;  // its name (relative to the Documents folder) and what the name tells
    std::filesystem::path file;
};

// Where the journal's files went: all under one stamped name beside the journal, so they still
// belong together ("newPurso.sqlite.damaged-<UTC time>" and that name with "-wal", ...).
struct SetAsideJournal {
    std::filesystem::path journal;             // the stamped name of the journal itself
    std::vector<std::filesystem::path> files;  // every file moved there, the journal first
};

// Why a recovery stopped, and what it left where.
struct RecoveryFailure {
    enum class Kind {
        inUse,           // another program has the journal open: nothing was moved
        notChecked,      // whether another program has it open could not be told: nothing was moved
        noBackup,        // no backup to restore from (or not the one named): nothing was moved
        setAsideFailed,  // the files could not be moved aside: they are where they were
        openFailed,      // the files are aside, but no new journal could be made
        restoreFailed,   // the files are aside and a new journal was made, but it stayed empty
    };
    Kind kind = Kind::setAsideFailed;
    std::string detail;                           // the system's or the store's words; may be empty
    std::vector<std::filesystem::path> setAside;  // where the old files are, once they were moved
};

// The recovery from a journal that cannot be opened: refuse while another program has it open,
// move it and its log files aside (never removing any), make a new journal the application's
// usual way and fill it with a backup (policy replace, all or nothing). The window and the
// command line run the same steps; no step may run while this process has a connection open to
// the journal (the open that failed left none).
class JournalRecovery {
public:
    using Progress = std::function<void(double)>;

    // `backupFolder` is the backup folder (its Documents folder holds the backups); nothing
    // when there is none.
    JournalRecovery(std::filesystem::path journal, std::optional<std::filesystem::path> backupFolder);
    // The user's journal in the data folder and the backup folder; nothing without a data folder.
    static std::optional<JournalRecovery> standard();

    const std::filesystem::path& journal() const { return journal_; }
    // The backups' folder, for messages; nothing when there is no backup folder.
    std::optional<std::filesystem::path> backupFolder() const;

    // The backups in the folder, newest first by the date in their names.
    std::vector<RecoveryBackup> backups() const;
    std::optional<RecoveryBackup> newestBackup() const;
    // The backup listed under exactly that name.
    std::optional<RecoveryBackup> backupNamed(std::string_view name) const;

    // Steps 1 and 2: refuses when any process holds a lock on the journal (SQLite's connections
    // in WAL mode hold one for as long as they are connected), then renames the journal and its
    // -wal, -shm and -journal files, never over an existing file. A failed rename puts back what
    // had moved.
    std::expected<SetAsideJournal, RecoveryFailure> setJournalAside() const;

    // Step 4: the backup imported into the new journal of `dependencies` with policy replace, as
    // one change of the store, on the caller's thread (progress too). The number of entries
    // restored.
    static std::expected<std::size_t, RecoveryFailure> restore(AllDependencies& dependencies,
                                                               const RecoveryBackup& backup,
                                                               const SetAsideJournal& setAside,
                                                               const Progress& progress);

    struct Recovered {
        SetAsideJournal setAside;
        std::size_t restored = 0;
    };
    // Every step in order on the caller's thread. `openJournal` opens the new journal the
    // application's usual way (the service container; FatalStartupError when it cannot).
    std::expected<Recovered, RecoveryFailure> recover(const RecoveryBackup& backup,
                                                      const std::function<AllDependencies&()>& openJournal,
                                                      const Progress& progress) const;

private:
    std::filesystem::path journal_;
    std::optional<std::filesystem::path> backupFolder_;
};

// What a journal that cannot be opened means for its user, by kind: one plain sentence.
std::string storeOpenFailureMeaning(StoreOpenFailure::Kind kind);
// A backup as a person knows it: its date and time, the device, the number of entries.
std::string recoveryBackupText(const RecoveryBackup& backup);
// Why a recovery stopped and where the old files are, for the window and the command line.
std::string recoveryFailureText(const RecoveryFailure& failure);

}  // namespace purso

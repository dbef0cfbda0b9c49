/*
 * Brings back a journal that cannot be opened by renaming its files out of the way and importing a
 * backup into a fresh one. `backups()` supplies the candidates; `recover()` then runs
 * `setJournalAside()`, the caller's `openJournal` and `restore()` in that order, since a new
 * journal can only take the old name once the old files have left it. The object holds two paths
 * and nothing else, so what has moved travels in the return values: a `SetAsideJournal` on
 * success, a `RecoveryFailure` with the moved paths otherwise. The functions at the end turn those
 * outcomes into localized sentences.
 */
#include "app/JournalRecovery.h"

#include <fmt/format.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/AllDependencies.h"
#include "exchange/BackupFolderService.h"
#include "exchange/CsvExportImportDataConverter.h"
#include "exchange/DatedBackupFilenameService.h"
#include "exchange/ExchangeLineSource.h"
#include "exchange/StoreImportService.h"
#include "model/Clock.h"
#include "model/DateFunctions.h"
#include "model/DateService.h"
#include "model/PeriodStringFormatter.h"
#include "platform/BackgroundQueue.h"
#include "platform/BackupFolder.h"
#include "platform/DataFolder.h"
#include "platform/DeviceInfo.h"
#include "platform/MainQueue.h"
#include "platform/PrivateFiles.h"
#include "platform/RegularFile.h"
#include "storage/MakeMainContext.h"
#include "text/LocalizedText.h"

namespace purso {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTable = "StartupProblem";

// The backup folder's listing and its checked look-up complete on the caller's thread and post
// nothing; should anything be posted, it runs at once, here.
class InlineQueue final : public BackgroundQueue, public MainQueue {
public:
    // `backups()` depends on this: its local result must be filled by the time the listing call
    // returns.
    void async(std::function<void()> work) override { work(); }
    void asyncAfter(double, std::function<void()> work) override { work(); }
};

std::string systemMessage(int error) { return std::generic_category().message(error); }

// Builds the error value for the steps below; a path list left out means that no file is away from
// its place.
RecoveryFailure failure(RecoveryFailure::Kind kind, std::string detail = {}, std::vector<fs::path> setAside = {}) {
    return {kind, std::move(detail), std::move(setAside)};
}

// Only `held` stops a recovery. `absent` is no error, as the -shm file, or even the journal, may
// not exist.
enum class LockState { free, held, absent, unreadable };

// Whether any process holds a lock on the file, asked with an open file description's lock
// query, which also sees this process's own locks. The descriptor opened here is closed again,
// and closing any descriptor of a file drops every POSIX lock the process holds on it: only while
// no connection of this process is open to the file.
std::expected<LockState, int> lockOn(const fs::path& file) {
    // O_NONBLOCK keeps the open from hanging should the path be a pipe, O_NOCTTY keeps a terminal
    // from attaching itself, and O_CLOEXEC keeps child processes from inheriting the descriptor.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return LockState::absent;
        // Nothing of this account can have open what this account may not open.
        if (errno == EACCES || errno == EPERM) return LockState::unreadable;
        return std::unexpected(errno);
    }
    // The query asks whether a write lock on the whole file could be placed. A write lock
    // conflicts with readers and writers alike, so a connection holding just a shared lock is seen
    // too; asking for F_RDLCK would miss it.
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    query.l_start = 0;
    query.l_len = 0;  // to the end and beyond: SQLite's lock bytes lie past 1 GiB
    // The kernel demands zero here for open file description locks and answers EINVAL otherwise.
    query.l_pid = 0;
    const int answer = ::fcntl(fd, F_OFD_GETLK, &query);
    // Kept before `close`, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (answer != 0) return std::unexpected(error);
    // With no conflict the kernel sets `l_type` to F_UNLCK; otherwise it fills the structure with
    // the lock in the way.
    return query.l_type == F_UNLCK ? LockState::free : LockState::held;
}

// A rename that never replaces a file already under the new name.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to, int& error) {
    // With this flag the kernel checks the target and renames in one operation, and fails with
    // EEXIST when the name is taken.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    error = errno;
    // Just these two codes lead to the fallback. Any other, such as EEXIST or EACCES, is the real
    // answer and goes back to the caller.
    if (error != EINVAL && error != ENOSYS) return false;
    // A file system without the flag: look first.
    struct stat info {};
    // `lstat` does not follow links, so even a symbolic link that points nowhere counts as a name
    // already taken.
    if (::lstat(to.c_str(), &info) == 0) {
        error = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

// The log files first and the journal last: a journal never stays behind without its log, and
// a new journal never meets an old log.
constexpr const char* kSuffixesInOrder[] = {"-journal", "-wal", "-shm", ""};

// Two paths a and b give "a, b"; an empty list gives an empty text, which `recoveryFailureText`
// takes to mean that nothing stayed moved.
std::string joined(const std::vector<fs::path>& paths) {
    std::string text;
    for (const auto& path : paths) text += (text.empty() ? "" : ", ") + path.string();
    return text;
}

// Picks the sentence that explains a failed import. Where the store refused, its own last reason
// is used; where the backup's content was at fault, a general "unreadable" sentence is enough.
std::string importDetail(const ImportProblem& problem, const SqliteStore& storage) {
    const auto storeReason = [&] {
        const auto reason = storage.lastFailureReason();
        // The store may have failed without recording a reason; `none` would then explain nothing,
        // so it is worded as `other`.
        return std::string(storeFailureMessage(reason == StoreFailureReason::none ? StoreFailureReason::other : reason));
    };
    if (std::holds_alternative<StorageError>(problem.failure)) return storeReason();
    switch (std::get<ImportServiceError>(problem.failure)) {
        case ImportServiceError::noValidEntries: return localizedText(kTable, "reasonBackupEmpty");
        case ImportServiceError::recordNotStored:
        case ImportServiceError::removeAllRecordsFailed:
        case ImportServiceError::gettingAllRecordsFailed: return storeReason();
        case ImportServiceError::outOfMemory: return localizedText(kTable, "reasonOutOfMemory");
        // These four share the sentence after the switch. They are listed instead of using
        // `default`, so that a compiler warning can point here when a new error is added.
        case ImportServiceError::dataDecodingFailed:
        case ImportServiceError::readFailed:
        case ImportServiceError::lineTooLong:
        case ImportServiceError::invalidLine: break;
    }
    return localizedText("ICloud", "reasonUnreadableBackup");
}

}  // namespace

// Nothing is opened or checked yet: a wrong path shows up only when a step uses it.
JournalRecovery::JournalRecovery(fs::path journal, std::optional<fs::path> backupFolder)
    : journal_(std::move(journal)), backupFolder_(std::move(backupFolder)) {}

// A missing backup folder does not prevent the recovery object: `backups()` is then simply empty.
std::optional<JournalRecovery> JournalRecovery::standard() {
    const auto folder = dataFolderPath();
    if (!folder) return std::nullopt;
    return JournalRecovery(*folder / kStoreFileName, backupFolderPath());
}

// Only joins the path; whether the directory exists is looked at in `backups()`.
std::optional<fs::path> JournalRecovery::backupFolder() const {
    if (!backupFolder_) return std::nullopt;
    return *backupFolder_ / "Documents";
}

// Chooses by name and file type alone: each listed name is parsed, looked up and kept if it is a
// regular file. The contents are not read, so a backup offered here can still fail in `restore()`.
std::vector<RecoveryBackup> JournalRecovery::backups() const {
    std::vector<RecoveryBackup> found;
    // A folder that is not there holds no backup; none is made for looking.
    std::error_code error;
    // The overload with an error code returns false instead of throwing, so an unreadable folder
    // ends here like a missing one.
    if (!backupFolder_ || !fs::is_directory(*backupFolder_ / "Documents", error)) return found;
    InlineQueue queue;
    BackupFolderService folder(std::make_shared<DirectoryBackupFolder>(backupFolder_), queue, queue);
    std::optional<BackupService::Result<std::vector<std::string>>> listing;
    folder.listBackupFiles([&](auto result) { listing = std::move(result); });
    // The outer optional is empty if the callback did not run, the inner result if the listing
    // failed. Both count as no backups found.
    if (!listing || !*listing) return found;
    // Names are only read here: the clock and the device make names, which nothing here does.
    static const SystemClock clock;
    const DatedBackupFilenameService names(std::make_shared<ClockDateService>(clock),
                                                    std::make_shared<HostDeviceInfo>());
    for (const auto& name : **listing) {
        auto metadata = names.parseBackupFilename(name);
        // A foreign file in the folder is skipped and does not spoil the rest of the list.
        if (!metadata) continue;
        auto file = folder.localBackupFile(name);
        // A listed name may be gone by now or belong to a directory; neither can be restored from.
        if (!file || !fs::is_regular_file(*file, error)) continue;
        found.push_back({BackupFile{std::move(*metadata), name}, std::move(*file)});
    }
    // Equal dates fall back to the name, so the order does not depend on how the folder was
    // listed. Files x of 10:00, y and z of 12:00 come out as z, y, x.
    std::stable_sort(found.begin(), found.end(), [](const RecoveryBackup& a, const RecoveryBackup& b) {
        if (a.backup.metadata.date != b.backup.metadata.date) return a.backup.metadata.date > b.backup.metadata.date;
        return a.backup.filename > b.backup.filename;
    });
    return found;
}

// Relies on the order `backups()` gives: the first entry is the newest.
std::optional<RecoveryBackup> JournalRecovery::newestBackup() const {
    auto all = backups();
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

// The name is compared with the listed ones and not made into a path, so a name that was not
// listed finds nothing.
std::optional<RecoveryBackup> JournalRecovery::backupNamed(std::string_view name) const {
    for (auto& backup : backups())
        if (backup.backup.filename == name) return std::move(backup);
    return std::nullopt;
}

// Both lock checks finish before the first rename, so a refusal leaves the files untouched. When
// none of the files exists the result is still a success, with an empty `files`.
std::expected<SetAsideJournal, RecoveryFailure> JournalRecovery::setJournalAside() const {
    using Kind = RecoveryFailure::Kind;
    // Step 1: nobody may have it open. The -shm file is locked by every connection in WAL mode too.
    for (const char* suffix : {"", "-shm"}) {
        // `free`, `absent` and `unreadable` all go on to the next check; if permissions are really
        // in the way, the rename reports it.
        const auto state = lockOn(journal_.string() + suffix);
        if (!state) return std::unexpected(failure(Kind::notChecked, systemMessage(state.error())));
        if (*state == LockState::held) return std::unexpected(failure(Kind::inUse));
    }
    // Step 2: every file of the journal under one stamped name.
    const fs::path stamped = damagedFileName(journal_);
    // Records the renames in the order they happened. Both the way back and the final list read it
    // from the end.
    std::vector<std::pair<fs::path, fs::path>> moved;
    // Undoes the recorded renames, last one first, and returns the files that could not go back.
    // The journal itself is renamed last, so after a failure only log files can be in the record.
    // The errors met here are dropped because the caller reports the one that started it.
    const auto putBack = [&] {
        std::vector<fs::path> stranded;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            int ignored = 0;
            if (!renameWithoutReplacing(it->second, it->first, ignored)) stranded.push_back(it->second);
        }
        return stranded;
    };
    for (const char* suffix : kSuffixesInOrder) {
        const fs::path from = journal_.string() + suffix;
        struct stat info {};
        // A missing file is normal, as a journal seldom has all its log files; it is skipped, not
        // recorded.
        if (::lstat(from.c_str(), &info) != 0) {
            if (errno == ENOENT) continue;
            // Saved first: `putBack()` makes system calls of its own, and arguments are evaluated
            // in no fixed order.
            const int error = errno;
            return std::unexpected(failure(Kind::setAsideFailed, fmt::format("{}: {}", from.string(), systemMessage(error)),
                                           putBack()));
        }
        // The suffix goes after the stamp because SQLite finds a log by appending to the
        // database's name; the moved set can thus still be opened as one database.
        const fs::path to = stamped.string() + suffix;
        int error = 0;
        if (!renameWithoutReplacing(from, to, error)) {
            const std::string detail = fmt::format("{} → {}: {}", from.string(), to.string(), systemMessage(error));
            // What could not be put back stays where it went, and the message names it.
            return std::unexpected(failure(Kind::setAsideFailed, detail, putBack()));
        }
        // Recorded only after the rename succeeded, so `putBack()` does not touch a file that
        // stayed.
        moved.emplace_back(from, to);
    }
    SetAsideJournal result{stamped, {}};
    // The journal first, then its log files.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) result.files.push_back(it->second);
    return result;
}

// Expects `dependencies` to be open on the new journal. Each failure carries `setAside.files`, so
// the message can tell the user where the old journal is.
std::expected<std::size_t, RecoveryFailure> JournalRecovery::restore(AllDependencies& dependencies,
                                                                     const RecoveryBackup& backup,
                                                                     const SetAsideJournal& setAside,
                                                                     const Progress& progress) {
    using Kind = RecoveryFailure::Kind;
    // Opened before the store is used: a backup that cannot be opened leaves the new journal as it
    // was.
    auto opened = openRegularFile(backup.file);
    if (!opened)
        return std::unexpected(
            failure(Kind::restoreFailed, localizedText("ICloud", "reasonUnreadableBackup"), setAside.files));
    // The descriptor belongs to `opened`, which lives until the function returns and so outlasts
    // the import.
    FileLineSource lines(opened->fd.get(), static_cast<std::uint64_t>(opened->stamp.size));
    auto& storage = dependencies.storage();
    StoreImportService importer(std::make_shared<CsvExportImportDataConverter>(), storage,
                                         dependencies.backgroundQueue(), dependencies.mainQueue());
    const auto outcome = importer.importLines(
        lines, ImportPolicy::replace, ImportOptions{.sourceName = backup.file.filename().string(), .restore = true}, progress);
    // The store's last reason is read straight after the failed import, before other work could
    // replace it.
    if (!outcome) return std::unexpected(failure(Kind::restoreFailed, importDetail(outcome.error(), storage), setAside.files));
    return outcome->imported;
}

// A failure to set aside returns before `openJournal` is called, so no new journal is made beside
// the old one. Later failures do not move the old files back; they report their paths.
std::expected<JournalRecovery::Recovered, RecoveryFailure> JournalRecovery::recover(
    const RecoveryBackup& backup, const std::function<AllDependencies&()>& openJournal,
    const Progress& progress) const {
    auto setAside = setJournalAside();
    if (!setAside) return std::unexpected(std::move(setAside.error()));
    AllDependencies* dependencies = nullptr;
    // Only FatalStartupError becomes a result; any other exception passes through to the caller.
    try {
        dependencies = &openJournal();
    } catch (const FatalStartupError& error) {
        return std::unexpected(failure(RecoveryFailure::Kind::openFailed, error.what(), setAside->files));
    }
    auto restored = restore(*dependencies, backup, *setAside, progress);
    if (!restored) return std::unexpected(std::move(restored.error()));
    return Recovered{std::move(*setAside), *restored};
}

// `other`, and any value outside the enumeration, ends at the general sentence after the switch.
std::string storeOpenFailureMeaning(StoreOpenFailure::Kind kind) {
    using Kind = StoreOpenFailure::Kind;
    switch (kind) {
        case Kind::damaged: return localizedText(kTable, "meaningDamaged");
        case Kind::newerSchema: return localizedText(kTable, "meaningNewerSchema");
        case Kind::notOurs: return localizedText(kTable, "meaningNotOurs");
        case Kind::noPermission: return localizedText(kTable, "meaningNoPermission");
        case Kind::busy: return localizedText(kTable, "meaningBusy");
        case Kind::unusablePath: return localizedText(kTable, "meaningUnusablePath");
        case Kind::other: break;
    }
    return localizedText(kTable, "meaningOther");
}

std::string recoveryBackupText(const RecoveryBackup& backup) {
    const auto& metadata = backup.backup.metadata;
    const auto time = timeComponents(metadata.date);
    // Hours and minutes are padded to two digits: five past nine is appended as ", 09:05".
    const std::string when =
        IcuPeriodStringFormatter().dayText(metadata.date, DayStringFormat::full, icu::Locale::getDefault()) +
        fmt::format(", {:02}:{:02}", time.hour, time.minute);
    // The number of entries goes through the plural table first, so that the noun fits the number.
    return localizedFormat(kTable, "backupDescription",
                           {when, metadata.deviceName,
                            localizedFormat("Plurals", "records", {std::int64_t{metadata.recordsCount}})});
}

// For `setAsideFailed` the path list decides the wording: empty means all files are back,
// otherwise the text names the stranded ones. The order of the arguments must match the
// placeholders of the localized texts.
std::string recoveryFailureText(const RecoveryFailure& failure) {
    using Kind = RecoveryFailure::Kind;
    const std::string kept = joined(failure.setAside);
    switch (failure.kind) {
        case Kind::inUse: return localizedText(kTable, "failedInUse");
        case Kind::notChecked: return localizedFormat(kTable, "failedNotChecked", {failure.detail});
        case Kind::noBackup: return localizedText(kTable, "failedNoBackup");
        case Kind::setAsideFailed:
            if (!kept.empty()) return localizedFormat(kTable, "failedSetAsideStranded", {failure.detail, kept});
            return localizedFormat(kTable, "failedSetAside", {failure.detail});
        case Kind::openFailed: return localizedFormat(kTable, "failedOpen", {kept, failure.detail});
        case Kind::restoreFailed: return localizedFormat(kTable, "failedRestore", {kept, failure.detail});
    }
    return failure.detail;
}

}  // namespace purso

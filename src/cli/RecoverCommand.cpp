// recover: a journal that cannot be opened set aside and a backup restored into a new one, by the
// same steps as the window's start-up problem screen.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/JournalRecovery.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "storage/MakeMainContext.h"
#include "text/LocalizedText.h"

namespace purso::cli {

namespace {

// Falls back to general words when the folder cannot be determined, so the messages built from it
// still read as sentences.
std::string folderText(const JournalRecovery& recovery) {
    const auto folder = recovery.backupFolder();
    return folder ? folder->string() : std::string("the backup folder");
}

// The names `recover NAME` takes, for a message that cannot find the one asked for.
std::string backupNames(const JournalRecovery& recovery) {
    // Names are quoted so that spaces in them stay visible. The order is the one backups() gives,
    // which the message below calls newest first.
    std::vector<std::string> names;
    for (const auto& backup : recovery.backups()) names.push_back(fmt::format("'{}'", backup.backup.filename));
    if (names.empty()) return fmt::format("there is no backup in {}", folderText(recovery));
    return fmt::format("the backups in {} are, newest first: {}", folderText(recovery), fmt::join(names, ", "));
}

}  // namespace

// Builds the advice for a journal that did not open, from the least recoverable case to the most:
// no store failure, file in use, nothing to set aside, no backup. The recover command is suggested
// only when both a file to set aside and a backup exist.
std::string startupFailureMessage(const FatalStartupError& error) {
    const auto& failure = error.storeFailure();
    if (!failure) return error.what();
    if (failure->kind == StoreOpenFailure::Kind::busy)
        return failure->message + " Close the program that holds it and try again.";
    if (!canBeSetAside(failure->kind)) return failure->message;
    // Either step may come back empty: no recovery object, or one without backups. Both end in the
    // same "no backup" message.
    const auto recovery = JournalRecovery::standard();
    const auto newest = recovery ? recovery->newestBackup() : std::nullopt;
    if (!newest)
        return fmt::format("{} There is no backup in {} to restore it from.", failure->message,
                           recovery ? folderText(*recovery) : std::string("the backup folder"));
    return fmt::format("{} Run 'purso-cli recover' to keep it aside and restore the newest backup, '{}' ({}).",
                       failure->message, newest->backup.filename,
                       localizedFormat("Plurals", "records", {std::int64_t{newest->backup.metadata.recordsCount}}));
}

// Checks everything that can fail before recover() is called, so each earlier return leaves the
// journal files in place: first the name, then that the journal really fails to open, then that
// its file can be set aside, and last that a backup exists.
int recoverCommand(Session& session, const std::optional<std::string>& name) {
    // A backup is a file of the backup folder, named as listed: nothing that names a path.
    if (name && (name->empty() || name->front() == '/' || name->find("..") != std::string::npos))
        return fail(kUsageError, fmt::format("'{}' is no backup's name: give the name as the backup folder lists it", *name));
    auto recovery = JournalRecovery::standard();
    if (!recovery) return fail(kFailure, "Unable to resolve document directory");

    // Stays empty when the journal opens normally, which the check after the try block treats as
    // nothing to recover.
    std::optional<StoreOpenFailure> problem;
    try {
        // Called only to learn whether opening throws; the returned context is not used here.
        session.context();
    } catch (const FatalStartupError& error) {
        // A start-up error without a store failure is not about the journal file, so setting that
        // file aside would not help.
        if (!error.storeFailure()) return fail(kFailure, error.what());
        // Kept outside the handler because the exception object is gone once the handler ends.
        problem = error.storeFailure();
    }
    if (!problem)
        return fail(kFailure, fmt::format("the journal {} opens as it is: there is nothing to recover (to restore a "
                                          "backup into it, use 'backup restore NAME --policy replace')",
                                          recovery->journal().string()));
    // A journal held by another program may be perfectly good, so it is left alone rather than
    // replaced.
    if (problem->kind == StoreOpenFailure::Kind::busy)
        return fail(kFailure, problem->message + " Close the program that holds it and try again; nothing was changed.");
    if (!canBeSetAside(problem->kind))
        return fail(kFailure, problem->message + " There is no file to set aside; nothing was changed.");

    const auto backup = name ? recovery->backupNamed(*name) : recovery->newestBackup();
    if (!backup) {
        if (name)
            return fail(kFailure, fmt::format("unknown backup '{}' ({}); nothing was changed", *name, backupNames(*recovery)));
        return fail(kFailure, fmt::format("there is no backup in {} to restore from; the journal file {} was left as it was",
                                          folderText(*recovery), recovery->journal().string()));
    }

    ProgressBar bar("restoring");
    // The dependencies are passed as a function, not a value, because session.context() has just
    // thrown on the old journal. It can succeed only when called after the old files have been
    // moved away.
    const auto recovered = recovery->recover(
        *backup, [&]() -> AllDependencies& { return session.context().dependencies(); },
        [&](double fraction) { bar.update(fraction); });
    // Clears the bar before any result or error is printed, so the text does not land on the bar's
    // line. The destructor's second call then does nothing.
    bar.finish();
    if (!recovered) {
        // While nothing has moved, the journal's own problem still stands beside the reason.
        const auto& failure = recovered.error();
        // With no files set aside the old journal is still in place, so its own problem is printed
        // first and the recovery's reason after it.
        return fail(kFailure, failure.setAside.empty() ? problem->message + " " + recoveryFailureText(failure)
                                                       : recoveryFailureText(failure));
    }

    std::vector<std::string> setAside;
    // Paths are turned into strings once, for both the JSON list and the joined text.
    for (const auto& file : recovered->setAside.files) setAside.push_back(file.string());
    if (session.json) {
        printJson({{"journal", recovery->journal().string()},
                   {"setAside", setAside},
                   {"backup", backup->backup.filename},
                   {"restored", recovered->restored}});
    } else {
        fmt::print("the old journal files were moved aside: {}\n", fmt::join(setAside, ", "));
        fmt::print("restored {} from '{}' into a new journal at {}\n",
                   localizedFormat("Plurals", "records", {static_cast<std::int64_t>(recovered->restored)}),
                   backup->backup.filename, recovery->journal().string());
    }
    return 0;
}

}  // namespace purso::cli

// export, import and backup: the exchange services the export and backup screens use.
#include <fmt/core.h>

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Selection.h"
#include "entry/IcuAmountStringFormatter.h"
#include "exchange/CsvExportImportDataConverter.h"
#include "exchange/ExchangeLineSource.h"
#include "exchange/ExportPipeline.h"
#include "exchange/PlainTextAccountingExportService.h"
#include "exchange/StoreImportService.h"
#include "platform/DataFolder.h"
#include "platform/DataFolderFiles.h"
#include "platform/PrivateFiles.h"
#include "text/LocalizedText.h"

namespace purso::cli {

namespace {

// The exchange file of the entries the predicate selects, oldest first, or the exit code of a
// failure already reported.
std::expected<ExportPipeline::Exported, int> runExport(Session& session, const RecordFetchPredicate& predicate,
                                                       const char* nothingMessage,
                                                       std::shared_ptr<ExportService> service = nullptr) {
    auto& context = session.context();
    if (!service) service = context.exportService();
    ExportPipeline pipeline(context.dependencies().storage(), std::move(service), context.queue());
    ProgressBar bar("exporting");
    std::optional<std::expected<ExportPipeline::Exported, ExportPipeline::Failure>> result;
    pipeline.run(
        predicate, [&](double fraction) { bar.update(fraction); }, [&](auto answer) { result = std::move(answer); });
    context.queue().runUntil([&] { return result.has_value(); });
    bar.finish();
    if (*result) return std::move(**result);
    switch (result->error()) {
        case ExportPipeline::Failure::noRecords: return std::unexpected(fail(kFailure, nothingMessage));
        case ExportPipeline::Failure::queryFailed:
            return std::unexpected(fail(kFailure, "the journal could not be read"));
        case ExportPipeline::Failure::conversionToDataFailed:
            return std::unexpected(fail(kFailure, "a stored name or note is not valid text; nothing was written"));
    }
    return std::unexpected(kFailure);
}

constexpr std::string_view kUnchanged = "; the journal is unchanged";

std::string importProblemMessage(const ImportProblem& problem, const std::string& source,
                                 const SqliteStore& storage) {
    if (std::holds_alternative<StorageError>(problem.failure))
        return fmt::format("importing {} failed: {}{}", source, storeFailure(storage), kUnchanged);
    switch (std::get<ImportServiceError>(problem.failure)) {
        case ImportServiceError::dataDecodingFailed:
            return problem.line ? fmt::format("{}: line {} is not valid UTF-8 text{}", source, problem.line, kUnchanged)
                                : fmt::format("{} is not valid UTF-8 text{}", source, kUnchanged);
        case ImportServiceError::removeAllRecordsFailed:
            return fmt::format("the journal's entries could not be removed: {}{}", storeFailure(storage), kUnchanged);
        case ImportServiceError::gettingAllRecordsFailed:
            return fmt::format("the journal could not be read: {}{}", storeFailure(storage), kUnchanged);
        case ImportServiceError::readFailed:
            return fmt::format("{} could not be read: {}{}", source, problem.error.message(), kUnchanged);
        case ImportServiceError::lineTooLong:
            return fmt::format("{}: line {} is longer than {} bytes, so this is no exchange file{}", source,
                               problem.line, kMaxExchangeLineLength, kUnchanged);
        case ImportServiceError::invalidLine:
            return fmt::format("{}: line {} is not an entry (--strict refuses the file){}", source, problem.line,
                               kUnchanged);
        case ImportServiceError::noValidEntries:
            return fmt::format("{} holds no entry, and replacing the journal with it would only empty it{}", source,
                               kUnchanged);
        case ImportServiceError::recordNotStored:
            return problem.line ? fmt::format("{}: the entry of line {} could not be stored: {}{}", source,
                                              problem.line, storeFailure(storage), kUnchanged)
                                : fmt::format("{}: an entry could not be stored: {}{}", source, storeFailure(storage),
                                              kUnchanged);
        case ImportServiceError::outOfMemory:
            return fmt::format("{} holds more than fits in the memory available{}", source, kUnchanged);
    }
    return fmt::format("importing {} failed{}", source, kUnchanged);
}

// The store's own import, reading the lines as they come: one change of the store that either
// completes or leaves the journal as it was. Lines that are not entries are counted and named on
// the standard error. `options` name the step the journal's history keeps (the file's name, and
// whether it is a backup's restore).
int runImport(Session& session, ExchangeLineSource& lines, ImportPolicy policy, ImportOptions options,
              const std::string& source) {
    auto& context = session.context();
    auto& storage = context.dependencies().storage();
    StoreImportService importer(std::make_shared<CsvExportImportDataConverter>(), storage,
                                         context.dependencies().backgroundQueue(), context.queue());
    ProgressBar bar("importing");
    const auto outcome =
        importer.importLines(lines, policy, options, [&](double fraction) { bar.update(fraction); });
    bar.finish();
    if (!outcome) return fail(kFailure, importProblemMessage(outcome.error(), source, storage));
    if (outcome->skipped > 0)
        fmt::print(stderr, "purso-cli: {}: skipped {} (line{} {}{})\n", source,
                   outcome->skipped == 1 ? std::string("1 line that is not an entry")
                                         : fmt::format("{} lines that are not entries", outcome->skipped),
                   outcome->firstSkippedLines.size() == 1 ? "" : "s", fmt::join(outcome->firstSkippedLines, ", "),
                   outcome->skipped > outcome->firstSkippedLines.size() ? ", ..." : "");
    std::int64_t count = 0;
    if (const auto months = context.controller().months())
        for (const auto& month : *months) count += month.recordCount;
    if (session.json)
        printJson({{"source", source},
                   {"policy", policyName(policy)},
                   {"recordCount", count},
                   {"imported", outcome->imported},
                   {"skipped", outcome->skipped}});
    else
        fmt::print("imported {} entries from {} ({}), skipped {} lines; the journal holds {} entries\n",
                   outcome->imported, source, policyName(policy), outcome->skipped, count);
    return 0;
}

std::string openFailureMessage(const RegularFileError& failure, const std::string& file) {
    using Kind = RegularFileError::Kind;
    if (failure.kind == Kind::notRegular) return fmt::format("'{}' is not a regular file", file);
    if (failure.kind == Kind::absent) return fmt::format("no such file: '{}'", file);
    return fmt::format("cannot read '{}': {}", file, std::generic_category().message(failure.systemError));
}

std::string folderError(CliContext& context, BackupServiceError error) {
    switch (error) {
        case BackupServiceError::noDocumentsURL:
            if (const auto problem = context.backupService().documentsFolderProblem())
                return "the cloud folder has no usable Documents folder: " + *problem;
            return "the cloud folder has no usable Documents folder";
        case BackupServiceError::noEnumerator: return "the cloud folder cannot be listed";
        case BackupServiceError::documentOpenFailed: return "the backup could not be read";
        case BackupServiceError::folderUnavailable: return "the cloud folder is missing or not writable";
        case BackupServiceError::noFile: return "no such backup";
        case BackupServiceError::unexpectedDocumentState: return "the backup is in an unexpected state";
        case BackupServiceError::documentSaveFailed: return "the backup could not be written";
        case BackupServiceError::unknown: break;
    }
    return "the cloud folder failed";
}

struct Spool {
    FileDescriptor fd;
    std::uint64_t size = 0;
};

// The standard input's lines, read to their end and checked as an import reads them (a read
// error, a line too long), in a nameless private file of the data folder (stdin may hold a
// million entries; the temporary folder is often memory), ready to be read from its start.
std::expected<Spool, std::string> spoolStandardInput() {
    const auto folder = dataFolderPath();
    if (!folder) return std::unexpected(std::string("Unable to resolve document directory"));
    if (auto made = ensurePrivateFolder(*folder); !made) return std::unexpected(made.error().message);
    auto spool = makeNamelessPrivateFile(*folder);
    if (!spool) return std::unexpected(fmt::format("stdin could not be read in: {}", spool.error().message));
    FileLineSource input(STDIN_FILENO, std::nullopt);
    std::string block;
    std::uint64_t size = 0;
    std::size_t line = 0;
    const auto flush = [&] {
        for (std::string_view rest = block; !rest.empty();) {
            const ssize_t n = ::write(spool->get(), rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        size += block.size();
        block.clear();
        return true;
    };
    for (bool first = true;; first = false) {
        auto next = input.next();
        ++line;
        if (!next) {
            if (next.error().lineTooLong)
                return std::unexpected(fmt::format("stdin: line {} is longer than {} bytes, so this is no exchange "
                                                   "file{}", line, kMaxExchangeLineLength, kUnchanged));
            return std::unexpected(
                fmt::format("stdin could not be read: {}{}", next.error().error.message(), kUnchanged));
        }
        if (!*next) break;
        // Lines joined as they came: the import numbers them as it would have numbered stdin's.
        if (!first) block += '\n';
        block += **next;
        if (block.size() >= (std::size_t{1} << 20) && !flush())
            return std::unexpected(fmt::format("stdin could not be read in: {}{}", std::strerror(errno), kUnchanged));
    }
    if (!flush() || ::lseek(spool->get(), 0, SEEK_SET) != 0)
        return std::unexpected(fmt::format("stdin could not be read in: {}{}", std::strerror(errno), kUnchanged));
    return Spool{std::move(*spool), size};
}

// The journal, its logs, the settings, the credentials and their lock files are written by
// Purso's own code only, and read as nothing else: an export onto one of them would replace it,
// and an import of the journal would open and close it beside SQLite, dropping this process's
// locks on it.
bool isOwnFile(const std::filesystem::path& path) {
    const auto folder = dataFolderPath();
    return folder && isOwnDataFile(*folder, path);
}

// Whole file through a private temporary beside it, so a failed write leaves an older file intact
// and nothing else behind. Temporaries that a killed export left for this name go first.
std::expected<void, std::string> writeExport(const std::filesystem::path& path, const std::string& data) {
    if (isOwnFile(path))
        return std::unexpected(fmt::format("'{}' is one of Purso's own files in the data folder; choose another name",
                                           path.string()));
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Renaming over a device or a FIFO would replace it: those are written through stdout.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return std::unexpected(fmt::format("'{}' is not a regular file (write to stdout instead)", path.string()));
    removeStaleTemporaries(path.parent_path().empty() ? "." : path.parent_path(), temporaryPrefix(path));
    if (auto written = writeFileAtomically(path, data); !written)
        return std::unexpected(fmt::format("cannot write '{}': {}", path.string(), written.error().code.message()));
    return {};
}

std::optional<AccountingFormat> accountingFormat(std::string_view name) {
    if (name == "ledger") return AccountingFormat::ledger;
    if (name == "hledger") return AccountingFormat::hledger;
    if (name == "beancount") return AccountingFormat::beancount;
    return std::nullopt;
}

// The commodity when none is given: the code of the currency that the currency amount format
// shows; the plain format names none, so ledger and hledger get bare numbers and beancount,
// which needs a commodity, ISO 4217's "XXX" (no currency).
std::string defaultCommodity(CliContext& context, AccountingFormat format) {
    if (context.dependencies().settingsStorage().isCurrencyAmountFormat())
        if (auto code = currencyCode(icu::Locale::getDefault());
            code && !accountingCommodityProblem(format, *code))
            return *code;
    return format == AccountingFormat::beancount ? "XXX" : "";
}

}  // namespace

int exportCommand(Session& session, const SelectionArguments& arguments, const std::optional<std::string>& output,
                  const ExportFormatArguments& formatArguments) {
    const auto format = accountingFormat(formatArguments.format);
    if (!format && formatArguments.format != "exchange")
        return fail(kUsageError, fmt::format("unknown format '{}': exchange, ledger, hledger or beancount",
                                             formatArguments.format));
    if (!format && (formatArguments.account || formatArguments.commodity))
        return fail(kUsageError, "--account and --commodity belong to the ledger, hledger and beancount formats");
    AccountingOptions accounting;
    if (format) {
        accounting.format = *format;
        if (formatArguments.account) accounting.account = *formatArguments.account;
        if (const auto problem = accountingAccountProblem(*format, accounting.account))
            return fail(kUsageError, *problem);
        if (formatArguments.commodity) {
            accounting.commodity = *formatArguments.commodity;
            if (const auto problem = accountingCommodityProblem(*format, accounting.commodity))
                return fail(kUsageError, *problem);
        }
    }
    const auto period = parsePeriodOptions(arguments);
    if (!period) return fail(kUsageError, period.error());
    const auto selection = resolveSelection(session, *period, arguments.categories, Purpose::export_);
    if (!selection) return fail(kFailure, selection.error());
    std::shared_ptr<ExportService> service;
    if (format) {
        auto& context = session.context();
        if (!formatArguments.commodity) accounting.commodity = defaultCommodity(context, *format);
        service = std::make_shared<PlainTextAccountingExportService>(
            std::move(accounting), context.dependencies().backgroundQueue(), context.queue());
    }
    auto exported = runExport(session, selection->predicate,
                              "no entries match the period and categories chosen; nothing was exported", service);
    if (!exported) return exported.error();
    if (!output) {
        if (!writeStandardOutput(exported->data))
            return fail(kFailure, fmt::format("the standard output could not be written: {}", std::strerror(errno)));
        return 0;
    }
    if (auto written = writeExport(*output, exported->data); !written) return fail(kFailure, written.error());
    if (session.json)
        printJson({{"file", *output},
                   {"format", formatArguments.format},
                   {"recordCount", exported->records->size()},
                   {"selection", selectionJson(*selection)}});
    else
        fmt::print(stderr, "wrote {} to {}\n",
                   localizedFormat("Plurals", "records", {static_cast<std::int64_t>(exported->records->size())}), *output);
    return 0;
}

int importCommand(Session& session, const std::string& file, const std::string& policyText, bool strict) {
    const auto policy = parsePolicy(policyText);
    if (!policy) return fail(kUsageError, policy.error());
    if (file == "-") {
        // The whole input first, into a private file: the journal's write lock is taken only once
        // the pipe has ended, so a slow writer never holds every other program (the window
        // included) waiting. A read error or a line too long fails here, before the journal.
        auto spool = spoolStandardInput();
        if (!spool) return fail(kFailure, spool.error());
        FileLineSource lines(spool->fd.get(), spool->size);
        // Text from a pipe has no file name for the history to show.
        return runImport(session, lines, *policy, ImportOptions{.strict = strict, .sourceName = {}}, "stdin");
    }
    if (isOwnFile(file))
        return fail(kFailure, fmt::format("'{}' is one of Purso's own files in the data folder, not an exchange file; "
                                          "nothing was imported", file));
    auto opened = openRegularFile(file);
    if (!opened) return fail(kFailure, openFailureMessage(opened.error(), file));
    FileLineSource lines(opened->fd.get(), static_cast<std::uint64_t>(opened->stamp.size));
    // The history names the file, not the folders it was read from.
    const auto name = std::filesystem::path(file).filename().string();
    return runImport(session, lines, *policy, ImportOptions{.strict = strict, .sourceName = name}, file);
}

// The names in the backup folder (made first when it is the default one), as the store lists them.
static BackupService::Result<std::vector<std::string>> listBackupFolder(CliContext& context) {
    context.ensureDefaultBackupFolder();
    std::optional<BackupService::Result<std::vector<std::string>>> listing;
    context.backupService().listBackupFiles([&](auto result) { listing = std::move(result); });
    context.queue().runUntil([&] { return listing.has_value(); });
    return std::move(*listing);
}

int backupListCommand(Session& session) {
    auto& context = session.context();
    const std::optional listing = listBackupFolder(context);
    if (!*listing) return fail(kFailure, folderError(context, listing->error()));
    std::vector<BackupFile> backups;
    for (const auto& name : **listing)
        if (auto metadata = context.backupFilenames().parseBackupFilename(name))
            backups.push_back({std::move(*metadata), name});
    std::stable_sort(backups.begin(), backups.end(),
                     [](const auto& a, const auto& b) { return a.metadata.date > b.metadata.date; });
    nlohmann::json list = nlohmann::json::array();
    for (const auto& backup : backups) {
        const auto& m = backup.metadata;
        if (session.json)
            list.push_back({{"name", backup.filename},
                            {"date", isoDateTime(m.date)},
                            {"recordCount", m.recordsCount},
                            {"device", m.deviceName},
                            {"automatic", m.isAutobackup}});
        else
            fmt::print("{}\n", backup.filename);
    }
    if (session.json) printJson(list);
    return 0;
}

int backupNowCommand(Session& session) {
    auto& context = session.context();
    context.ensureDefaultBackupFolder();
    auto exported = runExport(session, RecordFetchPredicate{}, "no entries to back up");
    if (!exported) return exported.error();
    const auto count = static_cast<std::int64_t>(exported->records->size());
    const auto name = context.backupFilenames().makeBackupFilename(count, false);
    std::optional<BackupService::Result<void>> saved;
    context.backupService().saveBackupFile(std::move(exported->data), name, [&](auto result) { saved = result; });
    context.queue().runUntil([&] { return saved.has_value(); });
    if (!*saved) return fail(kFailure, folderError(context, saved->error()));
    if (session.json)
        printJson({{"name", name}, {"recordCount", count}});
    else
        fmt::print("{}\n", name);
    return 0;
}

int backupRestoreCommand(Session& session, const std::string& name, const std::string& policyText, bool strict) {
    const auto policy = parsePolicy(policyText);
    if (!policy) return fail(kUsageError, policy.error());
    auto& context = session.context();
    context.ensureDefaultBackupFolder();
    std::optional<BackupService::Result<std::filesystem::path>> located;
    context.backupService().locateBackupFile(name, [&](auto result) { located = std::move(result); });
    context.queue().runUntil([&] { return located.has_value(); });
    if (!*located) {
        if (located->error() == BackupServiceError::noFile) return fail(kFailure, fmt::format("unknown backup '{}'", name));
        return fail(kFailure, fmt::format("{}: {}", name, folderError(context, located->error())));
    }
    auto opened = openRegularFile(**located);
    if (!opened) return fail(kFailure, openFailureMessage(opened.error(), name));
    FileLineSource lines(opened->fd.get(), static_cast<std::uint64_t>(opened->stamp.size));
    return runImport(session, lines, *policy, ImportOptions{.strict = strict, .sourceName = name, .restore = true},
                     name);
}

int backupAutoCommand(Session& session) {
    auto& context = session.context();
    const auto off = [&] {
        if (session.json)
            printJson({{"enabled", false}, {"written", nullptr}, {"removed", nlohmann::json::array()}});
        else
            fmt::print("automatic backups are off (turn on cloud backups in the window's settings)\n");
        return 0;
    };
    if (!context.dependencies().settingsStorage().isBackupSyncEnabled()) return off();
    context.ensureDefaultBackupFolder();
    std::optional<AutobackupOutcome> outcome;
    context.autobackup().performAutobackup([&](AutobackupOutcome o) { outcome = std::move(o); });
    context.queue().runUntil([&] { return outcome.has_value(); });

    // An old backup that stays is a failure of the run too, whatever else the run did.
    nlohmann::json removed = nlohmann::json::array();
    std::vector<std::string> notRemoved;
    for (const auto& [name, gone] : outcome->pruned) {
        if (gone)
            removed.push_back(name);
        else
            notRemoved.push_back(fmt::format("'{}'", name));
    }
    const std::string pruneFailure =
        notRemoved.empty() ? std::string()
                           : fmt::format("the old automatic backup{} {} could not be removed",
                                         notRemoved.size() == 1 ? "" : "s", fmt::join(notRemoved, ", "));
    using Kind = AutobackupOutcome::Kind;
    using Step = AutobackupOutcome::Step;
    switch (outcome->kind) {
        case Kind::disabled: return off();
        case Kind::busy: return fail(kFailure, "another automatic backup is under way");
        case Kind::failed: {
            std::string why;
            switch (outcome->failedStep) {
                case Step::listing: why = "the cloud folder could not be listed"; break;
                case Step::fetch: why = "the journal could not be read: " + storeFailure(context.dependencies().storage()); break;
                case Step::export_: why = "a stored name or note is not valid text"; break;
                case Step::save: why = "the backup could not be written"; break;
            }
            if (outcome->folderError) why += fmt::format(" ({})", folderError(context, *outcome->folderError));
            if (!pruneFailure.empty()) why += "; " + pruneFailure;
            return fail(kFailure, "the automatic backup failed: " + why);
        }
        case Kind::notDue:
        case Kind::emptyJournal:
        case Kind::written: break;
    }
    const bool written = outcome->kind == Kind::written;
    if (session.json) {
        printJson({{"enabled", true},
                   {"written", written ? nlohmann::json(outcome->written) : nlohmann::json(nullptr)},
                   {"removed", removed}});
    } else {
        for (const auto& name : removed) fmt::print("removed {}\n", name.get<std::string>());
        // A run that could not prune says so instead of "not due".
        if (written || pruneFailure.empty())
            fmt::print("{}\n", written ? outcome->written
                                        : outcome->kind == Kind::emptyJournal ? "the journal is empty: nothing to back up"
                                                                              : "no automatic backup was due");
    }
    if (!pruneFailure.empty()) return fail(kFailure, "the automatic backup failed: " + pruneFailure);
    return 0;
}

int backupDeleteCommand(Session& session, const std::string& name) {
    // A backup is a file of the folder itself, named as listed: nothing that names a path.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return fail(kUsageError,
                    fmt::format("'{}' is no backup's name: give the name exactly as 'backup list' shows it", name));
    auto& context = session.context();
    const std::optional listing = listBackupFolder(context);
    if (!*listing) return fail(kFailure, folderError(context, listing->error()));
    const bool listed = std::find((*listing)->begin(), (*listing)->end(), name) != (*listing)->end() &&
                        context.backupFilenames().parseBackupFilename(name).has_value();
    if (!listed) return fail(kFailure, fmt::format("unknown backup '{}' (see 'backup list'); nothing was deleted", name));
    std::optional<BackupService::Result<void>> deleted;
    context.backupService().deleteBackupFile(name, [&](auto result) { deleted = result; });
    context.queue().runUntil([&] { return deleted.has_value(); });
    if (!*deleted) return fail(kFailure, fmt::format("{}: {}", name, folderError(context, deleted->error())));
    if (session.json)
        printJson({{"deleted", name}});
    else
        fmt::print("deleted {}\n", name);
    return 0;
}

}  // namespace purso::cli

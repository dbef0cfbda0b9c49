// export, import and backup: the exchange services the export and backup screens use.
#include <fmt/core.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Selection.h"
#include "exchange/ExportPipeline.h"

namespace purso::cli {

namespace {

// The exchange file of the entries the predicate selects, oldest first, or the exit code of a
// failure already reported.
std::expected<ExportPipeline::Exported, int> runExport(Session& session, const RecordFetchPredicate& predicate,
                                                       const char* nothingMessage) {
    auto& context = session.context();
    ExportPipeline pipeline(context.dependencies().storage(), context.exportService(), context.queue());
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

// Through the main controller, as the import dialogue does: one change of the store that either
// completes or leaves the journal as it was.
int runImport(Session& session, std::string data, ImportPolicy policy, const std::string& source) {
    auto& context = session.context();
    ProgressBar bar("importing");
    std::optional<bool> succeeded;
    context.controller().importFileData(
        std::move(data), policy, [&](double fraction) { bar.update(fraction); },
        [&](bool ok) { succeeded = ok; });
    context.queue().runUntil([&] { return succeeded.has_value(); });
    bar.finish();
    if (!*succeeded)
        return fail(kFailure, fmt::format("importing {} failed (not valid UTF-8 text, or the journal could not be "
                                          "saved); the journal is unchanged",
                                          source));
    std::int64_t count = 0;
    if (const auto months = context.controller().months())
        for (const auto& month : *months) count += month.recordCount;
    if (session.json)
        printJson({{"source", source}, {"policy", policyName(policy)}, {"recordCount", count}});
    else
        fmt::print("imported {} ({}); the journal holds {} entries\n", source, policyName(policy), count);
    return 0;
}

std::string_view cloudError(ICloudServiceError error) {
    switch (error) {
        case ICloudServiceError::noDocumentsURL: return "the cloud folder has no usable Documents folder";
        case ICloudServiceError::noEnumerator: return "the cloud folder cannot be listed";
        case ICloudServiceError::documentOpenFailed: return "the backup could not be read";
        case ICloudServiceError::iCloudUnavailable: return "the cloud folder is missing or not writable";
        case ICloudServiceError::noFile: return "no such backup";
        case ICloudServiceError::unexpectedDocumentState: return "the backup is in an unexpected state";
        case ICloudServiceError::documentSaveFailed: return "the backup could not be written";
        case ICloudServiceError::unknown: break;
    }
    return "the cloud folder failed";
}

// Whole file through a temporary beside it, so a failed write leaves an older file intact.
bool writeFile(const std::filesystem::path& path, const std::string& data) {
    const auto temporary = path.string() + ".purso-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(data.data(), static_cast<std::streamsize>(data.size())) || !out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

}  // namespace

int exportCommand(Session& session, const SelectionArguments& arguments, const std::optional<std::string>& output) {
    const auto period = parsePeriodOptions(arguments);
    if (!period) return fail(kUsageError, period.error());
    const auto selection = resolveSelection(session, *period, arguments.categories, Purpose::export_);
    if (!selection) return fail(kFailure, selection.error());
    auto exported = runExport(session, selection->predicate, "no entries to export");
    if (!exported) return exported.error();
    if (!output) {
        std::fwrite(exported->data.data(), 1, exported->data.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : fail(kFailure, "the standard output could not be written");
    }
    if (!writeFile(*output, exported->data)) return fail(kFailure, fmt::format("cannot write '{}'", *output));
    if (session.json)
        printJson({{"file", *output}, {"recordCount", exported->records->size()}, {"selection", selectionJson(*selection)}});
    else
        fmt::print(stderr, "wrote {} entries to {}\n", exported->records->size(), *output);
    return 0;
}

int importCommand(Session& session, const std::string& file, const std::string& policyText) {
    const auto policy = parsePolicy(policyText);
    if (!policy) return fail(kUsageError, policy.error());
    std::string data;
    if (file == "-") {
        data.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error))
            return fail(kFailure, fmt::format("no such file: '{}'", file));
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        if (!in || !(content << in.rdbuf())) {
            // An empty file reads as a failed stream insert; it is an empty exchange file.
            if (!in) return fail(kFailure, fmt::format("cannot read '{}'", file));
        }
        data = std::move(content).str();
    }
    return runImport(session, std::move(data), *policy, file == "-" ? "stdin" : file);
}

int backupListCommand(Session& session) {
    auto& context = session.context();
    std::optional<ICloudService::Result<std::vector<std::string>>> listing;
    context.iCloudService().listBackupFiles([&](auto result) { listing = std::move(result); });
    context.queue().runUntil([&] { return listing.has_value(); });
    if (!*listing) return fail(kFailure, cloudError(listing->error()));
    std::vector<ICloudBackup> backups;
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
    auto exported = runExport(session, RecordFetchPredicate{}, "no entries to back up");
    if (!exported) return exported.error();
    const auto count = static_cast<std::int64_t>(exported->records->size());
    const auto name = context.backupFilenames().makeBackupFilename(count, false);
    std::optional<ICloudService::Result<void>> saved;
    context.iCloudService().saveBackupFile(std::move(exported->data), name, [&](auto result) { saved = result; });
    context.queue().runUntil([&] { return saved.has_value(); });
    if (!*saved) return fail(kFailure, cloudError(saved->error()));
    if (session.json)
        printJson({{"name", name}, {"recordCount", count}});
    else
        fmt::print("{}\n", name);
    return 0;
}

int backupRestoreCommand(Session& session, const std::string& name, const std::string& policyText) {
    const auto policy = parsePolicy(policyText);
    if (!policy) return fail(kUsageError, policy.error());
    auto& context = session.context();
    std::optional<ICloudService::Result<std::string>> read;
    context.iCloudService().readBackupFile(name, [&](auto result) { read = std::move(result); });
    context.queue().runUntil([&] { return read.has_value(); });
    if (!*read) {
        if (read->error() == ICloudServiceError::noFile) return fail(kFailure, fmt::format("unknown backup '{}'", name));
        return fail(kFailure, fmt::format("{}: {}", name, cloudError(read->error())));
    }
    return runImport(session, std::move(**read), *policy, name);
}

int backupAutoCommand(Session& session) {
    auto& context = session.context();
    if (!context.dependencies().settingsStorage().isICloudSyncEnabled()) {
        if (session.json)
            printJson({{"enabled", false}, {"written", nullptr}});
        else
            fmt::print("automatic backups are off (turn on cloud backups in the window's settings)\n");
        return 0;
    }
    // The service tells nobody what it wrote; the folder's names before and after do.
    const auto names = [&] {
        std::set<std::string> found;
        context.iCloudService().listBackupFiles([&](auto result) {
            if (result) found.insert(result->begin(), result->end());
        });
        return found;
    };
    const auto before = names();
    auto& autobackup = context.autobackup();
    autobackup.performAutobackupIfNeeded();
    context.queue().runUntil([&] { return !autobackup.isInProgress(); });
    std::optional<std::string> written;
    for (const auto& name : names())
        if (!before.contains(name)) written = name;
    if (session.json)
        printJson({{"enabled", true}, {"written", written ? nlohmann::json(*written) : nlohmann::json(nullptr)}});
    else
        fmt::print("{}\n", written ? *written : std::string("no automatic backup was due"));
    return 0;
}

}  // namespace purso::cli

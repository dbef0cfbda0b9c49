#include "exchange/StoreImportService.h"

#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <new>
#include <unordered_set>

#include "exchange/AmountStringExportFormatter.h"
#include "exchange/ExportImportConstants.h"
#include "exchange/PlainRecordView.h"
#include "exchange/ProgressStep.h"
#include "exchange/Utf8Validation.h"
#include "platform/BackgroundQueue.h"
#include "platform/MainQueue.h"

namespace purso {

std::string description(const PlainRecordData& record) {
    auto text = [](const std::optional<std::string>& value) {
        return value ? fmt::format("\"{}\"", *value) : std::string("nil");
    };
    return fmt::format("PlainRecordData(amount: {}, category: \"{}\", subcategory: {}, note: {}, date: {})",
                       record.amount, record.category, text(record.subcategory), text(record.note),
                       record.date);
}

void StoreImportService::importFileData(std::string data, ImportPolicy policy, ImportOptions options,
                                        Progress progress, Completion completion) {
    background_.async([this, data = std::move(data), policy, options = std::move(options),
                       progress = std::move(progress), completion = std::move(completion)] {
        Progress post;
        if (progress) {
            post = [this, &progress](double fraction) {
                main_.async([progress, fraction] { progress(fraction); });
            };
        }
        const auto outcome = importText(data, policy, options, post);
        const auto result = outcome ? std::expected<void, ImportFailure>()
                                    : std::expected<void, ImportFailure>(std::unexpected(outcome.error().failure));
        main_.async([completion, result] { completion(result); });
    });
}

namespace {

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// The title line names the fields; a first line that begins with an amount is a broken entry, not
// a title, and is counted as one.
bool isTitleLine(std::string_view line) {
    return !AmountStringExportFormatter::amount(line.substr(0, line.find(ExportImportConstants::fieldSeparator)));
}

// The entries of a source in file order, counting the lines that are not entries. The first line
// (after a byte-order mark) is the title line when it is not an entry and does not begin with an
// amount; blank lines are nothing.
class EntryReader {
public:
    EntryReader(ExchangeLineSource& source, ExportImportDataConverter& converter, const ImportOptions& options,
                ImportReport& report)
        : source_(source), converter_(converter), options_(options), report_(report) {}

    std::expected<std::optional<PlainRecordData>, ImportProblem> next() {
        for (;;) {
            const auto line = source_.next();
            if (!line)
                return std::unexpected(ImportProblem{
                    line.error().lineTooLong ? ImportServiceError::lineTooLong : ImportServiceError::readFailed,
                    number_ + 1, line.error().error});
            if (!*line) return std::nullopt;
            ++number_;
            const std::string_view text = **line;
            if (!isValidUtf8(text))
                return std::unexpected(ImportProblem{ImportServiceError::dataDecodingFailed, number_});
            if (auto entry = converter_.parseLine(text)) return entry;
            if ((number_ == 1 && isTitleLine(text)) || isBlank(text)) continue;
            ++report_.skipped;
            if (report_.firstSkippedLines.size() < ImportReport::kKeptSkippedLines)
                report_.firstSkippedLines.push_back(number_);
            if (options_.strict) return std::unexpected(ImportProblem{ImportServiceError::invalidLine, number_});
        }
    }

    std::size_t line() const { return number_; }

private:
    ExchangeLineSource& source_;
    ExportImportDataConverter& converter_;
    const ImportOptions& options_;
    ImportReport& report_;
    std::size_t number_ = 0;
};

}  // namespace

std::expected<void, ImportFailure> StoreImportService::importData(std::string_view data,
                                                                           ImportPolicy policy,
                                                                           const Progress& progress) {
    auto outcome = importText(data, policy, {}, progress);
    if (!outcome) return std::unexpected(outcome.error().failure);
    return {};
}

ImportOutcome StoreImportService::importText(std::string_view data, ImportPolicy policy,
                                                      const ImportOptions& options, const Progress& progress) {
    // Bytes that are not text change nothing, whatever the policy.
    if (!isValidUtf8(data)) return std::unexpected(ImportProblem{Error::dataDecodingFailed});
    std::optional<std::size_t> count;
    if (policy != ImportPolicy::join) {
        // Progress by entry needs the count first. Reading the lines twice costs less than
        // holding a million read entries (their memory, not their reading, is what takes the time).
        count = 0;
        TextLineSource counting(data);
        for (auto line = counting.next(); line && *line; line = counting.next())
            if (converter_->parseLine(**line)) ++*count;
    }
    TextLineSource source(data);
    return guarded(source, policy, options, progress, count);
}

ImportOutcome StoreImportService::importLines(ExchangeLineSource& source, ImportPolicy policy,
                                                       const ImportOptions& options, const Progress& progress) {
    return guarded(source, policy, options, progress, std::nullopt);
}

ImportOutcome StoreImportService::guarded(ExchangeLineSource& source, ImportPolicy policy,
                                                   const ImportOptions& options, const Progress& progress,
                                                   std::optional<std::size_t> entryCount) {
    try {
        auto result = run(source, policy, options, progress, entryCount);
        // Whatever failed after the bulk change began (the removal of replace) must not stay.
        if (!result) storage_.abandonImportContext();
        return result;
    } catch (const std::bad_alloc&) {
        storage_.abandonImportContext();
        return std::unexpected(ImportProblem{Error::outOfMemory});
    } catch (const std::exception&) {
        storage_.abandonImportContext();
        return std::unexpected(ImportProblem{StorageError::contextNotSaved});
    }
}

ImportOutcome StoreImportService::run(ExchangeLineSource& source, ImportPolicy policy,
                                               const ImportOptions& options, const Progress& progress,
                                               std::optional<std::size_t> entryCount) {
    ImportReport report;
    EntryReader reader(source, *converter_, options, report);

    // The removal is part of the import's one change: a later failure brings the entries back.
    if (policy == ImportPolicy::replace && !storage_.removeAllRecords())
        return std::unexpected(ImportProblem{Error::removeAllRecordsFailed});

    std::size_t valid = 0;
    if (policy == ImportPolicy::join) {
        // The difference needs every read entry at hand.
        std::vector<PlainRecordData> entries;
        for (;;) {
            auto entry = reader.next();
            if (!entry) return std::unexpected(entry.error());
            if (!*entry) break;
            entries.push_back(std::move(**entry));
        }
        valid = entries.size();
        // The bulk change first: it holds the journal's write lock, so the entries compared are
        // the ones the new entries join, with nobody else writing in between.
        if (auto opened = storage_.openImportContext(); !opened)
            return std::unexpected(ImportProblem{opened.error()});
        const auto stored = storage_.allRecords();
        if (!stored) return std::unexpected(ImportProblem{Error::gettingAllRecordsFailed});
        static const std::vector<Record> none;
        entries = notStored(std::move(entries), *stored ? **stored : none);
        const std::size_t n = entries.size();
        const std::size_t step = progressStep(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (progress && i % step == 0) progress(static_cast<double>(i) / static_cast<double>(n));
            if (!storage_.importRecord(entries[i])) return std::unexpected(ImportProblem{Error::recordNotStored});
        }
        report.imported = n;
    } else {
        if (auto opened = storage_.openImportContext(); !opened)
            return std::unexpected(ImportProblem{opened.error()});
        const std::size_t step = entryCount ? progressStep(*entryCount) : 1;
        int lastPercent = -1;
        for (std::size_t i = 0;; ++i) {
            auto entry = reader.next();
            if (!entry) return std::unexpected(entry.error());
            if (!*entry) break;
            if (progress) {
                if (entryCount && *entryCount > 0) {
                    if (i % step == 0) progress(static_cast<double>(i) / static_cast<double>(*entryCount));
                } else if (const auto fraction = source.fraction()) {
                    const int percent = static_cast<int>(*fraction * 100);
                    if (percent != lastPercent && percent < 100) progress(percent / 100.0);
                    lastPercent = percent;
                }
            }
            if (!storage_.importRecord(**entry))
                return std::unexpected(ImportProblem{Error::recordNotStored, reader.line()});
            ++valid;
        }
        report.imported = valid;
    }
    // A file without a single entry never empties the journal.
    if (policy == ImportPolicy::replace && valid == 0)
        return std::unexpected(ImportProblem{Error::noValidEntries});

    using Kind = JournalStep::Kind;
    const Kind kind = policy == ImportPolicy::join      ? Kind::importJoin
                      : policy == ImportPolicy::add     ? Kind::importAdd
                      : options.restore                 ? Kind::restore
                                                        : Kind::importReplace;
    storage_.describeBulkChange(kind, options.sourceName);
    storage_.commitImportContext();
    if (auto saved = storage_.save(); !saved) return std::unexpected(ImportProblem{saved.error()});
    return report;
}

std::vector<PlainRecordData> StoreImportService::notStored(std::vector<PlainRecordData> read,
                                                                    const std::vector<Record>& stored) {
    // Views, not copies: both sides can hold a million entries.
    std::unordered_set<PlainRecordView, PlainRecordViewHash> wanted;
    wanted.reserve(read.size());
    for (const auto& entry : read) wanted.insert(plainRecordView(entry));
    for (const auto& record : stored) {
        if (wanted.empty()) break;
        if (const auto found = wanted.find(plainRecordView(record)); found != wanted.end())
            wanted.erase(found);
    }
    std::vector<PlainRecordData> result;
    result.reserve(wanted.size());
    for (auto& entry : read) {
        // The first of equal lines is taken; erasing its key drops the later ones.
        if (const auto found = wanted.find(plainRecordView(entry)); found != wanted.end()) {
            wanted.erase(found);
            result.push_back(std::move(entry));
        }
    }
    return result;
}

}  // namespace purso

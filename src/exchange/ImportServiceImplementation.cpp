#include "exchange/ImportServiceImplementation.h"

#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <unordered_set>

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

void ImportServiceImplementation::importFileData(std::string data, ImportPolicy policy, Progress progress,
                                                 Completion completion) {
    background_.async([this, data = std::move(data), policy, progress = std::move(progress),
                       completion = std::move(completion)] {
        Progress post;
        if (progress) {
            post = [this, &progress](double fraction) {
                main_.async([progress, fraction] { progress(fraction); });
            };
        }
        const auto result = importData(data, policy, post);
        main_.async([completion, result] { completion(result); });
    });
}

std::expected<void, ImportFailure> ImportServiceImplementation::importData(std::string_view data,
                                                                           ImportPolicy policy,
                                                                           const Progress& progress) {
    try {
        auto result = run(data, policy, progress);
        // Whatever failed after the bulk change began (the removal of replace) must not stay.
        if (!result) storage_.abandonImportContext();
        return result;
    } catch (const std::exception&) {
        // Out of memory for a huge file, or the store refusing to begin its bulk change.
        storage_.abandonImportContext();
        return std::unexpected(StorageError::contextNotSaved);
    }
}

std::expected<void, ImportFailure> ImportServiceImplementation::run(std::string_view data,
                                                                    ImportPolicy policy,
                                                                    const Progress& progress) {
    if (!isValidUtf8(data)) return std::unexpected(_Error::dataDecodingFailed);

    // The removal comes before any line is read: a file without a valid line empties the journal.
    if (policy == ImportPolicy::replace && !storage_.removeAllRecords())
        return std::unexpected(_Error::removeAllRecordsFailed);

    std::size_t n = 0;
    std::vector<PlainRecordData> entries;
    if (policy == ImportPolicy::join) {
        // The difference needs every read entry at hand.
        forEachEntry(data, [&](PlainRecordData&& entry) { entries.push_back(std::move(entry)); });
        const auto stored = storage_.allRecords();
        if (!stored) return std::unexpected(_Error::gettingAllRecordsFailed);
        static const std::vector<Record> none;
        entries = notStored(std::move(entries), *stored ? **stored : none);
        n = entries.size();
    } else {
        // Progress needs the count first. Reading the lines twice costs less than holding a
        // million read entries (their memory, not their reading, is what takes the time).
        forEachEntry(data, [&](PlainRecordData&&) { ++n; });
    }

    if (auto opened = storage_.openImportContext(); !opened) return std::unexpected(opened.error());
    const std::size_t step = progressStep(n);
    std::size_t i = 0;
    auto insert = [&](const PlainRecordData& entry) {
        if (progress && i % step == 0) progress(static_cast<double>(i) / static_cast<double>(n));
        ++i;
        if (!storage_.importRecord(entry)) {
            const std::string line = "Error occured while importing record: " + description(entry) + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
    };
    if (policy == ImportPolicy::join) {
        for (const auto& entry : entries) insert(entry);
    } else {
        forEachEntry(data, [&](PlainRecordData&& entry) { insert(entry); });
    }
    std::fflush(stdout);
    storage_.commitImportContext();
    if (auto saved = storage_.save(); !saved) return std::unexpected(saved.error());
    return {};
}

template <class F>
void ImportServiceImplementation::forEachEntry(std::string_view data, F&& f) const {
    for (std::size_t start = 0;;) {
        const auto end = data.find(ExportImportConstants::lineSeparator, start);
        const auto line =
            data.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (auto entry = converter_->parseLine(line)) f(std::move(*entry));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

std::vector<PlainRecordData> ImportServiceImplementation::notStored(std::vector<PlainRecordData> read,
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

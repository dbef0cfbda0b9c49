// Builds a store from a generated exchange file and times the store's operations on it.
//
//   purso_store_bench build FILE.csv STORE.sqlite   bulk import inside one import transaction
//   purso_store_bench queries STORE.sqlite          queries and their peak memory
//   purso_store_bench batch STORE.sqlite            a batch change of the two largest categories'
//                                                   entries, on a copy of the store
//   purso_store_bench history FILE.csv STORE.sqlite on a copy of the store: the batch change, its
//                                                   undo and redo; a replace by the file's entries,
//                                                   the journal's growth and the replace's undo
//
// bench/run_store_bench.sh runs both for 100 000 and 1 000 000 entries.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "exchange/CsvExportImportDataConverter.h"
#include "model/DateFunctions.h"
#include "platform/BackgroundQueue.h"
#include "storage/SqliteStore.h"

namespace {

using namespace purso;
using namespace purso::bench;

// The store of that file, or nothing (the reason printed).
std::unique_ptr<SqliteStore> openStore(const std::string& file, BackgroundQueue& queue) {
    auto opened = SqliteStore::open(file, queue);
    if (!opened) {
        std::cerr << opened.error().message << "\n";
        return nullptr;
    }
    return std::move(*opened);
}

// The entries of a generated exchange file.
std::vector<PlainRecordData> exchangeLines(const std::string& csv) {
    std::vector<PlainRecordData> lines;
    CsvExportImportDataConverter converter;
    std::ifstream in(csv);
    std::string line;
    while (std::getline(in, line))
        if (auto data = converter.parseLine(line)) lines.push_back(std::move(*data));
    return lines;
}

int build(const std::string& csv, const std::string& file) {
    std::remove(file.c_str());
    const auto lines = exchangeLines(csv);
    ThreadPoolQueue queue;
    auto store = openStore(file, queue);
    if (!store) return 1;
    auto& s = *store;
    const double insert = timed([&] {
        (void)s.openImportContext();
        for (const auto& data : lines) s.importRecord(data);
        s.commitImportContext();
    });
    report("importRecord x N (one transaction)", insert, lines.size());
    const double commit = timed([&] { (void)s.save(); });
    report("final save (count buckets, commit)", commit);
    report("bulk insert and commit", insert + commit);
    return 0;
}

RecordArray fetch(SqliteStore& store, const RecordFetchPredicate& predicate) {
    std::promise<RecordArray> done;
    store.fetchRecords(predicate, [&](StorageResult<RecordArray> r) { done.set_value(r ? *r : RecordArray{}); });
    return done.get_future().get();
}

int queries(const std::string& file) {
    ThreadPoolQueue queue;
    auto opened = openStore(file, queue);
    if (!opened) return 1;
    auto& store = *opened;
    const double before = peakMegabytes();
    RecordArray all;
    report("fetchRecords all, cold", timed([&] { all = fetch(store, {}); }), all ? all->size() : 0);
    std::printf("%-40s %10.1f MB (before: %.1f MB)\n", "peak memory after fetching all", peakMegabytes(), before);
    // What the shared list costs per entry: the growth of the process over the fetch (values,
    // their texts, the reading connection), next to the size of one value alone.
    if (all && !all->empty())
        std::printf("%-40s %10.0f bytes (sizeof(Record) %zu)\n", "record list, bytes per entry",
                    (peakMegabytes() - before) * 1024 * 1024 / static_cast<double>(all->size()), sizeof(Record));
    report("fetchRecords all, cached", timed([&] { all = fetch(store, {}); }), all->size());

    const TimeStamp newest = all->front().data.date;
    const auto year = dayComponents(newest).year;
    const RecordFetchPredicate oneYear{Interval{*makeTimeStamp(year - 1, 1, 1), *makeTimeStamp(year - 1, 12, 31, 23, 59, 59)},
                                       std::nullopt};
    RecordArray result;
    report("fetchRecords one year, cold", timed([&] { result = fetch(store, oneYear); }), result ? result->size() : 0);
    const auto categories = store.categories().value();
    const RecordFetchPredicate three{std::nullopt, RecordFetchPredicate::CategoryPredicate{
                                                       {categories[0].id, categories[1].id, categories[2].id},
                                                       static_cast<int>(categories.size())}};
    report("fetchRecords three categories, cold", timed([&] { result = fetch(store, three); }), result->size());

    std::vector<Month> months;
    report("months", timed([&] { months = store.months().value(); }), months.size());
    Month largest = months.front();
    for (const auto& m : months)
        if (m.recordCount > largest.recordCount) largest = m;
    std::vector<Day> days;
    report("days of the largest month", timed([&] { days = store.days(largest.id).value(); }), days.size());
    std::vector<Record> records;
    report("dayRecords of its first day", timed([&] { records = store.dayRecords(days.front().id).value(); }),
           records.size());
    report("searchRecords note word", timed([&] { records = store.searchRecords("coffee").value(); }), records.size());
    report("searchRecords amount", timed([&] { records = store.searchRecords("12.5").value(); }), records.size());
    std::printf("%-40s %10.1f MB\n", "peak memory at the end", peakMegabytes());
    return 0;
}

// A copy of the store beside it (any earlier copy and its log files gone first), to change freely.
std::string freshCopy(const std::string& file, const std::string& suffix) {
    const std::string copy = file + suffix;
    for (const char* log : {"", "-wal", "-shm"}) std::remove((copy + log).c_str());
    std::filesystem::copy_file(file, copy);
    return copy;
}

// The batch benchmarks' start: the two largest categories merged into the first (not timed), so
// that it holds about 300 000 of a million generated entries, and the third largest to move them to.
struct BatchCategories {
    Category into;
    Category target;
};

std::optional<BatchCategories> mergeLargestTwo(SqliteStore& store) {
    const auto all = fetch(store, {});
    std::map<std::string, std::size_t> counts;
    std::map<std::string, Category> byName;
    for (const auto& record : *all) {
        ++counts[record.data.category->data.name];
        byName.emplace(record.data.category->data.name, record.data.category);
    }
    std::vector<std::pair<std::size_t, std::string>> largest;
    for (const auto& [name, count] : counts) largest.emplace_back(count, name);
    std::sort(largest.rbegin(), largest.rend());
    if (largest.size() < 3) {
        std::cerr << "the journal needs three categories\n";
        return std::nullopt;
    }
    const auto& into = byName.at(largest[0].second);
    const auto merged = store.batchRecords({byName.at(largest[1].second).id, SubcategoryChoice::any(), std::nullopt, std::nullopt});
    if (!merged || store.applyBatchChange(into.id, std::nullopt, *merged) != std::optional(StorageDone())) {
        std::cerr << "the merge failed\n";
        return std::nullopt;
    }
    return BatchCategories{into, byName.at(largest[2].second)};
}

// The batch screen's work on the merged category: the count (batchRecords) and the change with
// its save.
int batch(const std::string& file) {
    const std::string copy = freshCopy(file, ".batch.sqlite");
    ThreadPoolQueue queue;
    auto opened = openStore(copy, queue);
    if (!opened) return 1;
    auto& store = *opened;
    const auto categories = mergeLargestTwo(store);
    if (!categories) return 1;
    const auto& into = categories->into;
    const auto& target = categories->target;
    std::vector<Record> records;
    const double count = timed([&] { records = store.batchRecords({into.id, SubcategoryChoice::any(), std::nullopt, std::nullopt}).value(); });
    report("batchRecords (the count)", count, records.size());
    bool saved = false;
    const double apply =
        timed([&] { saved = store.applyBatchChange(target.id, std::nullopt, records) == std::optional(StorageDone()); });
    report("applyBatchChange with its save", apply, records.size());
    report("batch change: count, change and save", count + apply, records.size());
    std::printf("%-40s %10.1f MB\n", "peak memory", peakMegabytes());
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((copy + suffix).c_str());
    return saved ? 0 : 1;
}

std::uintmax_t journalBytes(const std::string& file) {
    std::uintmax_t bytes = 0;
    for (const char* suffix : {"", "-wal"}) {
        std::error_code error;
        const auto size = std::filesystem::file_size(file + suffix, error);
        if (!error) bytes += size;
    }
    return bytes;
}

// What the journal's history costs: the batch change of about 300 000 entries (as `batch`) and its
// undo and redo, then a replace of every entry by the file's and its undo. A build whose store
// keeps no history answers the undo with a refusal ("not done"), and so gives the changes' own
// times to compare with.
int history(const std::string& csv, const std::string& file) {
    const std::string copy = freshCopy(file, ".history.sqlite");
    const auto lines = exchangeLines(csv);
    ThreadPoolQueue queue;
    auto opened = openStore(copy, queue);
    if (!opened) return 1;
    auto& store = *opened;
    const auto categories = mergeLargestTwo(store);
    if (!categories) return 1;
    const auto& into = categories->into;
    std::vector<Record> records = store.batchRecords({into.id, SubcategoryChoice::any(), std::nullopt, std::nullopt}).value();
    const auto& target = categories->target;
    auto undoneText = [](const HistoryOutcome& outcome) { return outcome ? "" : " (not done)"; };
    report("applyBatchChange with its save", timed([&] { (void)store.applyBatchChange(target.id, std::nullopt, records); }),
           records.size());
    HistoryOutcome outcome;
    double seconds = timed([&] { outcome = store.undo(); });
    report(std::string("undo of the batch change") + undoneText(outcome), seconds, records.size());
    seconds = timed([&] { outcome = store.redo(); });
    report(std::string("redo of the batch change") + undoneText(outcome), seconds, records.size());

    const auto before = journalBytes(copy);
    const double replace = timed([&] {
        (void)store.openImportContext();
        (void)store.removeAllRecords();
        for (const auto& data : lines) store.importRecord(data);
        store.describeBulkChange(JournalStep::Kind::importReplace, "bench.csv");
        store.commitImportContext();
        (void)store.save();
    });
    report("replace of every entry (one transaction)", replace, lines.size());
    std::printf("%-40s %10.1f MB (before %.1f MB)\n", "journal with its log after the replace",
                static_cast<double>(journalBytes(copy)) / 1048576.0, static_cast<double>(before) / 1048576.0);
    seconds = timed([&] { outcome = store.undo(); });
    report(std::string("undo of the replace") + undoneText(outcome), seconds, lines.size());
    std::printf("%-40s %10.1f MB\n", "peak memory", peakMegabytes());
    opened.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((copy + suffix).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "build") return build(args[1], args[2]);
    if (args.size() == 2 && args[0] == "queries") return queries(args[1]);
    if (args.size() == 2 && args[0] == "batch") return batch(args[1]);
    if (args.size() == 3 && args[0] == "history") return history(args[1], args[2]);
    std::cerr << "usage: purso_store_bench build FILE.csv STORE.sqlite | queries STORE.sqlite | batch STORE.sqlite | history FILE.csv STORE.sqlite\n";
    return 2;
}

// Times the exchange services on generated exchange files, one operation per process so that
// each peak memory figure belongs to one operation.
//
//   purso_exchange_bench add FILE.csv STORE.sqlite    import (add) into a new, empty store
//   purso_exchange_bench join FILE.csv STORE.sqlite   import (join) into a store holding the same entries
//   purso_exchange_bench export STORE.sqlite OUT.csv  fetch every entry and write the exchange file
//
// bench/run_exchange_bench.sh runs them for 100 000 and 1 000 000 entries.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "exchange/CsvExportImportDataConverter.h"
#include "exchange/CsvExportService.h"
#include "exchange/StoreImportService.h"
#include "BenchSupport.h"
#include "platform/BackgroundQueue.h"
#include "platform/MainQueue.h"
#include "storage/SqliteStore.h"

namespace {

using namespace purso;
using namespace purso::bench;


void reportPeak() {
    std::printf("%-40s %10.1f MB\n", "peak memory", peakMegabytes());
}

// The services run their work on the caller's thread here; nothing is posted.
class UnusedMainQueue final : public MainQueue {
public:
    void async(std::function<void()>) override {}
    void asyncAfter(double, std::function<void()>) override {}
};

// Takes every entry and keeps none.
class NoStorage final : public ImportableStorage {
public:
    StorageDone removeAllRecords() override { return {}; }
    StorageResult<RecordArray> allRecords() override { return std::make_shared<const std::vector<Record>>(); }
    bool importRecord(const PlainRecordData&) override { return true; }
    StorageDone openImportContext() override { return {}; }
    void commitImportContext() override {}
    void abandonImportContext() override {}
    StorageDone save() override { return {}; }
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

std::unique_ptr<SqliteStore> openStore(const std::string& file, BackgroundQueue& queue) {
    auto store = SqliteStore::open(file, queue);
    if (!store) {
        std::cerr << store.error().message << "\n";
        std::exit(1);
    }
    return std::move(*store);
}

int import(const std::string& csv, const std::string& file, ImportPolicy policy) {
    if (policy == ImportPolicy::add) std::remove(file.c_str());
    ThreadPoolQueue queue;
    UnusedMainQueue main;
    auto store = openStore(file, queue);
    std::string data;
    report("read file", timed([&] { data = readFile(csv); }));
    if (policy == ImportPolicy::add) {
        // The import's own share: the same import into a store that keeps nothing.
        NoStorage none;
        StoreImportService alone(std::make_shared<CsvExportImportDataConverter>(), none,
                                          queue, main);
        report("  of which the import's own work", timed([&] { (void)alone.importData(data, policy, {}); }));
    }
    StoreImportService importer(std::make_shared<CsvExportImportDataConverter>(), *store,
                                         queue, main);
    bool ok = false;
    const double ms = timed([&] { ok = importer.importData(data, policy, {}).has_value(); });
    report(policy == ImportPolicy::add ? "import add (decode, parse, insert, save)"
                                       : "import join (decode, parse, diff, save)",
           ms);
    reportPeak();
    return ok ? 0 : 1;
}

int exportAll(const std::string& file, const std::string& out) {
    ThreadPoolQueue queue;
    UnusedMainQueue main;
    auto store = openStore(file, queue);
    RecordArray records;
    const double fetching = timed([&] { records = store->allRecords().value(); });
    report("fetch all entries (cold)", fetching, records->size());
    CsvExportService exporter(std::make_shared<CsvExportImportDataConverter>(), queue,
                                         main);
    std::expected<std::string, ExportServiceError> data;
    const double exporting = timed([&] { data = exporter.makeFile(*records, ExportOrder::reversed, {}); });
    report("export (lines, join, UTF-8 check)", exporting, records->size());
    report("fetch and export", fetching + exporting);
    if (!data) return 1;
    std::ofstream(out, std::ios::binary) << *data;
    reportPeak();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "add") return import(args[1], args[2], ImportPolicy::add);
    if (args.size() == 3 && args[0] == "join") return import(args[1], args[2], ImportPolicy::join);
    if (args.size() == 3 && args[0] == "export") return exportAll(args[1], args[2]);
    std::cerr << "usage: purso_exchange_bench add|join FILE.csv STORE.sqlite | export STORE.sqlite OUT.csv\n";
    return 2;
}

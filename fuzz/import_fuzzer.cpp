// The whole-file import over a real store: any bytes as an exchange file, under each policy.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "FuzzStore.h"
#include "exchange/CsvExportImportDataConverter.h"
#include "exchange/StoreImportService.h"
#include "support/ManualMainQueue.h"
#include "support/TableDump.h"

using namespace purso;
using namespace purso::fuzzing;

namespace {

// The answers of a query, one line per row.
std::string query(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* text, int columns, char** values, char**) {
                auto& lines = *static_cast<std::string*>(text);
                for (int i = 0; i < columns; ++i) lines += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                lines += '\n';
                return 0;
            },
            &out, nullptr);
    }
    sqlite3_close(db);
    return out;
}

std::set<std::string> lines(const std::string& text) {
    std::set<std::string> result;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.insert(text.substr(start, end - start));
    return result;
}

struct Setup {
    ScratchFolder scratch{"purso-import-fuzz"};
    fs::path sample = scratch.path() / "sample" / "newPurso.sqlite";
    fs::path work = scratch.path() / "work";

    Setup() {
        fs::create_directories(sample.parent_path());
        testing::ManualQueue queue;
        auto store = openStore(sample, queue);
        fillSampleJournal(*store);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size == 0) return 0;
    const auto policy = static_cast<ImportPolicy>(data[0] % 3);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    fs::remove_all(setup.work);
    fs::create_directories(setup.work);
    const fs::path file = setup.work / "newPurso.sqlite";
    fs::copy_file(setup.sample, file);
    const std::string before = testing::dumpTables(file);
    const std::string recordsBefore = query(file, "SELECT * FROM Record");

    bool imported = false;
    {
        testing::ManualQueue queue;
        testing::ManualMainQueue main;
        auto store = openStore(file, queue);
        StoreImportService importer(std::make_shared<CsvExportImportDataConverter>(), *store,
                                             queue, main);
        imported = importer.importData(text, policy, {}).has_value();
    }
    if (!imported) {
        require(testing::dumpTables(file) == before, "a failed import leaves the journal exactly as it was");
        return 0;
    }

    // Buckets count their entries, none is empty, and every entry points to live objects.
    require(query(file, "SELECT id FROM Day d WHERE recordCount != (SELECT count(*) FROM Record WHERE toDay = d.id)"
                        " OR recordCount = 0")
                .empty(),
            "day buckets count their entries and none is empty");
    require(query(file, "SELECT id FROM Month m WHERE recordCount != (SELECT count(*) FROM Record WHERE toMonth = m.id)"
                        " OR recordCount = 0")
                .empty(),
            "month buckets count their entries and none is empty");
    require(query(file, "SELECT id FROM Record r WHERE NOT EXISTS (SELECT 1 FROM Category WHERE id = r.toCategory)"
                        " OR NOT EXISTS (SELECT 1 FROM Day WHERE id = r.toDay)"
                        " OR NOT EXISTS (SELECT 1 FROM Month WHERE id = r.toMonth)"
                        " OR (r.toSubcategory IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Subcategory s"
                        "     WHERE s.id = r.toSubcategory AND s.heldBy = r.toCategory))")
                .empty(),
            "every entry belongs to a live category, subcategory, day and month");

    const auto kept = lines(recordsBefore);
    const auto now = lines(query(file, "SELECT * FROM Record"));
    if (policy == ImportPolicy::replace) {
        require(!now.empty(), "a replace that succeeds leaves entries");
        for (const auto& row : kept) require(!now.contains(row), "a replace removes every earlier entry");
    } else {
        for (const auto& row : kept) require(now.contains(row), "an add or join keeps every earlier entry as it was");
    }
    return 0;
}

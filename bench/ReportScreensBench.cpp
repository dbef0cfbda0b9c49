// The report tab's screens over a generated journal of 500 000 entries, or as many as asked (ten
// years, about 40 categories): what one appearance of each screen costs, from its question for the
// report records to its first rows' cells. "Cached" screens get the records as the store's cache
// hands them out (one shared array, at once); the root screen also reads them cold from a store of
// the same journal, as after any change. Run with bench/run_report_screens_bench.sh, which
// generates the journal and the store first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "BenchJournal.h"
#include "entry/ActualFormatAmountStringFormatterFactory.h"
#include "model/DayCounterService.h"
#include "model/PeriodStringFormatter.h"
#include "platform/BackgroundQueue.h"
#include "platform/JsonFileUserDefaults.h"
#include "reports/StatsService.h"
#include "reports/lists/DayRecordListViewController.h"
#include "reports/lists/SubcategoryRecordListViewController.h"
#include "reports/lists/SummaryItemRecordListViewController.h"
#include "reports/screens/AveragesViewController.h"
#include "reports/screens/CategoriesPieChartViewController.h"
#include "reports/screens/ReportByCategoriesViewController.h"
#include "reports/screens/ReportByDaysViewController.h"
#include "reports/screens/ReportByMonthsViewController.h"
#include "reports/screens/ReportBySubcategoriesViewController.h"
#include "reports/screens/ReportScreensDataSource.h"
#include "reports/screens/ReportViewController.h"
#include "reports/screens/SubcategoriesPieChartViewController.h"
#include "storage/SqliteStore.h"

namespace {

using namespace purso;

constexpr int kFirstRows = 20;  // about what a window shows at once

// Every question of the report screens: the records (cached, or from the store), and the
// figures from the statistics service, as the main controller answers them.
class BenchReportSource final : public ReportScreensDataSource,
                                public GenericReportPredicateRecordListScreen::DataSource {
public:
    RecordArray records;
    SqliteStore* store = nullptr;  // when set, the records come from it

    void fetchReportRecords(RecordsCompletion completion) override {
        if (!store) return completion(records, {});
        std::promise<RecordArray> answer;
        store->fetchRecords({}, [&](StorageResult<RecordArray> fetched) {
            answer.set_value(fetched ? *fetched : RecordArray{});
        });
        completion(answer.get_future().get(), {});
    }
    PeriodType storedPeriodType() override { return PeriodType::allRecords(); }
    std::optional<StoredPinCode> pinCodeToUnlock() override { return std::nullopt; }
    Summary makeSummary(RecordRange range) override { return stats.makeSummary(range); }
    Averages makeAverages(RecordRange range, int dayCount) override { return stats.makeAverages(range, dayCount); }
    GenericReportByCategories<Category> makeReportByCategories(RecordRange range, const Summary& summary) override {
        return stats.makeReportByCategories(range, summary);
    }
    GenericReportByCategories<Subcategory> makeReportBySubcategories(RecordRange range,
                                                                     const Summary& summary) override {
        return stats.makeReportBySubcategories(range, summary);
    }
    GenericReportByPeriods<Month> makeReportByMonths(RecordRange range) override {
        return stats.makeReportByMonths(range);
    }
    GenericReportByPeriods<Day> makeReportByDays(RecordRange range) override { return stats.makeReportByDays(range); }

private:
    StatsService stats;
};

// The formatters every screen holds, over a settings file of their own.
struct Presentation {
    Presentation() {
        const auto folder = std::filesystem::temp_directory_path() / "purso-report-screens-bench-settings";
        std::filesystem::create_directories(folder);
        services.amountFormatter =
            ActualFormatAmountStringFormatterFactory(std::make_shared<JsonFileUserDefaults>(folder)).make();
        services.periodFormatter = std::make_shared<IcuPeriodStringFormatter>();
        services.dayCounter = std::make_shared<CalendarDayCounterService>();
    }
    PresentationServices services;
};

const Presentation& presentation() {
    static const Presentation shared;
    return shared;
}

// The journal as the store's cache holds it: one shared array, read once per process.
RecordArray cachedJournal(benchmark::State& state) {
    static std::map<std::int64_t, RecordArray> journals;
    auto& journal = journals[state.range(0)];
    if (!journal) {
        journal = std::make_shared<const std::vector<Record>>(bench::journalOf(static_cast<std::size_t>(state.range(0))));
    }
    if (journal->empty()) {
        state.SkipWithError(("no journal at " + bench::journalPath(static_cast<std::size_t>(state.range(0))) +
                             "; run bench/run_report_screens_bench.sh")
                                .c_str());
        return nullptr;
    }
    return journal;
}

// What the window makes when the screen comes on: the first rows' cells, with their sections'
// headers.
void makeFirstCells(const TableDataSource* table) {
    int made = 0;
    for (int section = 0; table && section < table->numberOfSections() && made < kFirstRows; ++section) {
        benchmark::DoNotOptimize(table->titleForHeader(section));
        for (int row = 0; row < table->numberOfRows(section) && made < kFirstRows; ++row, ++made)
            benchmark::DoNotOptimize(table->cell({section, row}));
    }
}

// One appearance of a screen made by `make`: its question, its model and its first cells.
template <class Make>
void appearances(benchmark::State& state, RecordArray records, Make make) {
    BenchReportSource source;
    source.records = std::move(records);
    for (auto _ : state) {
        auto screen = make();
        screen->dataSource = &source;
        screen->reloadData();
        makeFirstCells(screen->tableDataSource());
    }
}

const Category& largestExpenseCategory(const std::vector<Record>& records) {
    static const StatsService stats;
    static std::optional<Category> largest;
    if (!largest) largest = stats.makeReportByCategories(records, stats.makeSummary(records)).expenses.front().category;
    return *largest;
}

// --- The entry lists behind a figure -------------------------------------------------------

// The total line's list: every entry of the journal (500 000), opened from cached records.
void BM_EntryListOfEveryEntry(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    const auto& services = presentation().services;
    appearances(state, records, [&] {
        return std::make_shared<SummaryItemRecordListViewController>(
            SummaryItemRecordListScreen::Input{SummaryItem::total}, services);
    });
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records->size()));
}

// The same list as the window reads it: every section's header and row count too (a header is
// a date text, one per day of the ten years).
void BM_EntryListOfEveryEntryEveryHeader(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    BenchReportSource source;
    source.records = records;
    const auto& services = presentation().services;
    for (auto _ : state) {
        auto screen = std::make_shared<SummaryItemRecordListViewController>(
            SummaryItemRecordListScreen::Input{SummaryItem::total}, services);
        screen->dataSource = &source;
        screen->reloadData();
        const auto* table = screen->tableDataSource();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            benchmark::DoNotOptimize(table->titleForHeader(section));
            benchmark::DoNotOptimize(table->numberOfRows(section));
        }
        makeFirstCells(table);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records->size()));
}

void BM_EntryListOfExpenses(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    const auto& services = presentation().services;
    appearances(state, records, [&] {
        return std::make_shared<SummaryItemRecordListViewController>(
            SummaryItemRecordListScreen::Input{SummaryItem::expenses}, services);
    });
}

// The no-subcategory row of the largest expense category.
void BM_EntryListOfNoSubcategory(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    const Category category = largestExpenseCategory(*records);
    const auto& services = presentation().services;
    appearances(state, records, [&] {
        return std::make_shared<SubcategoryRecordListViewController>(
            SubcategoryRecordListScreen::Input{SummaryItem::total, category, std::nullopt}, services);
    });
}

void BM_EntryListOfOneDay(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    const Day newest = records->front().day;
    const auto& services = presentation().services;
    appearances(state, records, [&] {
        return std::make_shared<DayRecordListViewController>(DayRecordListScreen::Input{newest}, services);
    });
}

// --- The root screen ------------------------------------------------------------------------

// Its figures with the records cached (the usual case: every screen of the tab asks again).
void BM_RootScreenWarm(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    const auto& services = presentation().services;
    appearances(state, records, [&] {
        return std::make_shared<ReportViewController>(services.amountFormatter, services.periodFormatter);
    });
}

// Its figures read cold from the store: every save drops the cached answers, so this is the
// first appearance after any change (a new entry, an import).
void BM_RootScreenCold(benchmark::State& state) {
    const char* folder = std::getenv("PURSO_STATS_BENCH_DATA");
    const std::string path = std::string(folder && *folder ? folder : "/tmp/purso-stats-bench") + "/store_" +
                             std::to_string(state.range(0) / 1000) + "k.sqlite";
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("no store at " + path + "; run bench/run_report_screens_bench.sh").c_str());
        return;
    }
    ThreadPoolQueue queue;
    auto opened = SqliteStore::open(path, queue);
    if (!opened) {
        state.SkipWithError(opened.error().message.c_str());
        return;
    }
    auto& store = **opened;
    BenchReportSource source;
    source.store = &store;
    const auto& services = presentation().services;
    for (auto _ : state) {
        state.PauseTiming();
        (void)store.save();  // drops the cached answers
        state.ResumeTiming();
        auto screen = std::make_shared<ReportViewController>(services.amountFormatter, services.periodFormatter);
        screen->dataSource = &source;
        screen->reloadData();
        makeFirstCells(screen->tableDataSource());
    }
}

// --- Each report from cached records --------------------------------------------------------

void BM_Averages(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    const auto& services = presentation().services;
    appearances(state, records, [&] {
        return std::make_shared<AveragesViewController>(services.amountFormatter, services.dayCounter);
    });
}

void BM_ReportByCategories(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    const auto& services = presentation().services;
    appearances(state, records, [&] { return std::make_shared<ReportByCategoriesViewController>(services.amountFormatter); });
}

void BM_ReportBySubcategories(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    const Category category = largestExpenseCategory(*records);
    const auto& services = presentation().services;
    appearances(state, records, [&] {
        return std::make_shared<ReportBySubcategoriesViewController>(
            ReportBySubcategoriesScreen::Input{category, SummaryItem::total}, services.amountFormatter);
    });
}

void BM_ReportByMonths(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    const auto& services = presentation().services;
    appearances(state, records, [&] {
        return std::make_shared<ReportByMonthsViewController>(services.amountFormatter, services.periodFormatter);
    });
}

void BM_ReportByDaysOfNewestMonth(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    const Month newest = records->front().month;
    const auto& services = presentation().services;
    appearances(state, records, [&] {
        return std::make_shared<ReportByDaysViewController>(ReportByDaysScreen::Input{newest}, services.amountFormatter,
                                                            services.periodFormatter);
    });
}

void BM_CategoriesPieChart(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    appearances(state, records, [] { return std::make_shared<CategoriesPieChartViewController>(); });
}

void BM_SubcategoriesPieChart(benchmark::State& state) {
    auto records = cachedJournal(state);
    if (!records) return;
    const Category category = largestExpenseCategory(*records);
    appearances(state, records, [&] {
        return std::make_shared<SubcategoriesPieChartViewController>(
            SubcategoriesPieChartScreen::Input{category, SummaryItem::total});
    });
}

// The journal's size: 500 000 entries, or PURSO_SCREENS_BENCH_COUNT (the script passes it on).
long long journalCount() {
    const char* count = std::getenv("PURSO_SCREENS_BENCH_COUNT");
    const long long value = count && *count ? std::atoll(count) : 0;
    return value > 0 ? value : 500'000;
}

#define PURSO_SCREENS_BENCHMARK(name) \
    BENCHMARK(name)->Arg(journalCount())->Unit(benchmark::kMillisecond)->UseRealTime()

PURSO_SCREENS_BENCHMARK(BM_EntryListOfEveryEntry);
PURSO_SCREENS_BENCHMARK(BM_EntryListOfEveryEntryEveryHeader);
PURSO_SCREENS_BENCHMARK(BM_EntryListOfExpenses);
PURSO_SCREENS_BENCHMARK(BM_EntryListOfNoSubcategory);
PURSO_SCREENS_BENCHMARK(BM_EntryListOfOneDay);
PURSO_SCREENS_BENCHMARK(BM_RootScreenWarm);
PURSO_SCREENS_BENCHMARK(BM_RootScreenCold)->Iterations(5);
PURSO_SCREENS_BENCHMARK(BM_Averages);
PURSO_SCREENS_BENCHMARK(BM_ReportByCategories);
PURSO_SCREENS_BENCHMARK(BM_ReportBySubcategories);
PURSO_SCREENS_BENCHMARK(BM_ReportByMonths);
PURSO_SCREENS_BENCHMARK(BM_ReportByDaysOfNewestMonth);
PURSO_SCREENS_BENCHMARK(BM_CategoriesPieChart);
PURSO_SCREENS_BENCHMARK(BM_SubcategoriesPieChart);

}  // namespace

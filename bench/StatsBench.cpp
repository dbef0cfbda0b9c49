// The statistics of the report screens over generated journals of 100 000 and 1 000 000 entries
// (about 40 categories and 150 subcategories over ten years). Each screen reduces every entry of
// the period each time it appears, so each benchmark does what one appearance does.
// Run with bench/run_stats_bench.sh, which generates the journals first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>

#include "BenchJournal.h"
#include "model/DayCounterService.h"
#include "reports/PieChartReportItem.h"
#include "reports/ReportByCategoriesItem.h"
#include "reports/ReportByPeriodsItem.h"
#include "reports/ReportSelection.h"
#include "reports/StatsService.h"
#include "reports/SummaryItemRecordListScreenInput.h"

namespace {

using namespace purso;

const std::vector<Record>* journalOrSkip(benchmark::State& state) {
    const auto& records = bench::journalOf(static_cast<std::size_t>(state.range(0)));
    if (records.empty()) {
        state.SkipWithError(
            ("no journal at " + bench::journalPath(state.range(0)) + "; run bench/run_stats_bench.sh")
                .c_str());
        return nullptr;
    }
    return &records;
}

void finish(benchmark::State& state, const std::vector<Record>& records) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records.size()));
}

const StatsService stats;

void BM_Summary(benchmark::State& state) {
    const auto* records = journalOrSkip(state);
    if (!records) return;
    for (auto _ : state) benchmark::DoNotOptimize(stats.makeSummary(*records));
    finish(state, *records);
}

void BM_Averages(benchmark::State& state) {
    const auto* records = journalOrSkip(state);
    if (!records) return;
    const CalendarDayCounterService dayCounter;
    for (auto _ : state) {
        // All entries: the day count comes from the entries' own span.
        const int days = averagesDayCount(std::nullopt, *records, dayCounter);
        benchmark::DoNotOptimize(stats.makeAverages(*records, days));
    }
    finish(state, *records);
}

void BM_ReportByCategories(benchmark::State& state) {
    const auto* records = journalOrSkip(state);
    if (!records) return;
    for (auto _ : state) {
        const auto report = stats.makeReportByCategories(*records, stats.makeSummary(*records));
        benchmark::DoNotOptimize(makeReportByCategoriesSections(report));
    }
    finish(state, *records);
}

void BM_PieCharts(benchmark::State& state) {
    const auto* records = journalOrSkip(state);
    if (!records) return;
    for (auto _ : state) {
        const auto report = stats.makeReportByCategories(*records, stats.makeSummary(*records));
        benchmark::DoNotOptimize(makePieChartReportItems(report));
    }
    finish(state, *records);
}

// The largest category's total row opened one level down: select, summarise, report.
void BM_ReportBySubcategories(benchmark::State& state) {
    const auto* records = journalOrSkip(state);
    if (!records) return;
    const auto byCategories = stats.makeReportByCategories(*records, stats.makeSummary(*records));
    const Category largest = byCategories.expenses.front().category;
    for (auto _ : state) {
        const auto selected = recordsOfCategory(*records, largest, SummaryItem::total);
        benchmark::DoNotOptimize(stats.makeReportBySubcategories(selected, stats.makeSummary(selected)));
    }
    finish(state, *records);
}

void BM_ReportByMonths(benchmark::State& state) {
    const auto* records = journalOrSkip(state);
    if (!records) return;
    for (auto _ : state)
        benchmark::DoNotOptimize(makeReportByPeriodsItems(stats.makeReportByMonths(*records)));
    finish(state, *records);
}

// The days screen of the newest month: select the month's entries, report them by day.
void BM_ReportByDaysOfOneMonth(benchmark::State& state) {
    const auto* records = journalOrSkip(state);
    if (!records) return;
    const Month newest = records->front().month;
    for (auto _ : state) {
        const auto selected = recordsOfMonth(*records, newest);
        benchmark::DoNotOptimize(makeReportByPeriodsItems(stats.makeReportByDays(selected)));
    }
    finish(state, *records);
}

// Every day of the journal at once: the worst case of the day grouping (3 652 groups).
void BM_ReportByDaysOfEveryEntry(benchmark::State& state) {
    const auto* records = journalOrSkip(state);
    if (!records) return;
    for (auto _ : state) benchmark::DoNotOptimize(stats.makeReportByDays(*records));
    finish(state, *records);
}

// The entry list of the expenses line: the positions of the entries it keeps.
void BM_ExpensesEntryList(benchmark::State& state) {
    const auto* records = journalOrSkip(state);
    if (!records) return;
    const SummaryItemRecordListScreen::Input input(SummaryItem::expenses);
    for (auto _ : state) benchmark::DoNotOptimize(input.filterRecords(*records));
    finish(state, *records);
}

#define PURSO_STATS_BENCHMARK(name) \
    BENCHMARK(name)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()

PURSO_STATS_BENCHMARK(BM_Summary);
PURSO_STATS_BENCHMARK(BM_Averages);
PURSO_STATS_BENCHMARK(BM_ReportByCategories);
PURSO_STATS_BENCHMARK(BM_PieCharts);
PURSO_STATS_BENCHMARK(BM_ReportBySubcategories);
PURSO_STATS_BENCHMARK(BM_ReportByMonths);
PURSO_STATS_BENCHMARK(BM_ReportByDaysOfOneMonth);
PURSO_STATS_BENCHMARK(BM_ReportByDaysOfEveryEntry);
PURSO_STATS_BENCHMARK(BM_ExpensesEntryList);

}  // namespace

// The per-entry work of the calendar and of identifiers, which the store and the reports do
// for every entry of a journal.
#include <benchmark/benchmark.h>

#include <unordered_set>

#include "model/DateFunctions.h"
#include "model/Record.h"

namespace {

void BM_DayComponents(benchmark::State& state) {
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(purso::dayComponents(t));
        t += 3607.25;
    }
}
BENCHMARK(BM_DayComponents);

void BM_IdentifierSetOfAMillion(benchmark::State& state) {
    const auto* space = purso::IdentifierSpace::intern("x-purso://bench/Record/p");
    for (auto _ : state) {
        std::unordered_set<purso::Identifier<purso::Record>> ids;
        ids.reserve(static_cast<std::size_t>(state.range(0)));
        for (std::int64_t row = 0; row < state.range(0); ++row) ids.emplace(space, row);
        benchmark::DoNotOptimize(ids.size());
    }
}
BENCHMARK(BM_IdentifierSetOfAMillion)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

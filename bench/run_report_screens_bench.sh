#!/usr/bin/env bash
# Runs the report screens benchmark: generates a journal of 500 000 entries (seed 42) and a
# store of it into a temporary folder once, builds the benchmarks in an optimised build and runs
# them. Extra arguments go to the benchmark, e.g. --benchmark_filter=EntryList.
#   PURSO_STATS_BENCH_DATA      where the journal and the store live (default /tmp/purso-stats-bench;
#                               never the repository)
#   PURSO_SCREENS_BENCH_BUILD   build folder (default build/bench, the bench preset's)
#   PURSO_PERF_DIR              folder of gen_dataset.py (default ../shared/perf beside the repository)
#   PURSO_SCREENS_BENCH_COUNT   the journal's size (default 500000)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
data=${PURSO_STATS_BENCH_DATA:-/tmp/purso-stats-bench}
build=${PURSO_SCREENS_BENCH_BUILD:-$root/build/bench}
perf=${PURSO_PERF_DIR:-$root/../shared/perf}
count=${PURSO_SCREENS_BENCH_COUNT:-500000}
export PURSO_SCREENS_BENCH_COUNT=$count

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPURSO_BUILD_TESTS=OFF \
  -DPURSO_BUILD_BENCH=ON -DPURSO_BUILD_UI=OFF >/dev/null
cmake --build "$build" --target purso_report_screens_bench purso_store_bench

mkdir -p "$data"
# Named as the benchmark looks for them: the journal by millions when it is a whole number of them.
if [ $((count % 1000000)) -eq 0 ]; then csv="$data/journal_$((count / 1000000))m.csv"; else csv="$data/journal_$((count / 1000))k.csv"; fi
if [ ! -s "$csv" ]; then
  echo "generating $csv"
  python3 "$perf/gen_dataset.py" --count "$count" --seed 42 --format csv -o "$csv.tmp"
  mv "$csv.tmp" "$csv"
fi
store="$data/store_$((count / 1000))k.sqlite"
if [ ! -s "$store" ]; then
  echo "building $store"
  "$build/bench/purso_store_bench" build "$csv" "$store.tmp" >/dev/null
  for suffix in "" -wal -shm; do
    if [ -e "$store.tmp$suffix" ]; then mv "$store.tmp$suffix" "$store$suffix"; fi
  done
fi
PURSO_STATS_BENCH_DATA="$data" "$build/bench/purso_report_screens_bench" "$@"

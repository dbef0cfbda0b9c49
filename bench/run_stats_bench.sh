#!/usr/bin/env bash
# Runs the statistics benchmark: generates the two journals (100 000 and 1 000 000 entries, seed
# 42) into a temporary folder once, builds the benchmark in an optimised build and runs it.
# Extra arguments go to the benchmark, e.g. --benchmark_filter=ReportByCategories.
#   PURSO_STATS_BENCH_DATA   where the journals live (default /tmp/purso-stats-bench; never the repository)
#   PURSO_STATS_BENCH_BUILD  build folder (default build/bench, the bench preset's)
#   PURSO_PERF_DIR     folder of gen_dataset.py (default ../shared/perf beside the repository)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
data=${PURSO_STATS_BENCH_DATA:-/tmp/purso-stats-bench}
build=${PURSO_STATS_BENCH_BUILD:-$root/build/bench}
perf=${PURSO_PERF_DIR:-$root/../shared/perf}

mkdir -p "$data"
for pair in 100000:100k 1000000:1m; do
  count=${pair%%:*}
  file="$data/journal_${pair##*:}.csv"
  if [ ! -s "$file" ]; then
    echo "generating $file"
    python3 "$perf/gen_dataset.py" --count "$count" --seed 42 --format csv -o "$file.tmp"
    mv "$file.tmp" "$file"
  fi
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPURSO_BUILD_TESTS=OFF \
  -DPURSO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target purso_stats_bench
PURSO_STATS_BENCH_DATA="$data" "$build/bench/purso_stats_bench" "$@"

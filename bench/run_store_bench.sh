#!/usr/bin/env bash
# Store benchmark: builds stores of 100 000 and 1 000 000 generated entries and times the
# store's operations (and the history's: a batch change's and a replace's undo and redo), next to
# the sqlite3 shell's plain .import of the same file.
# Usage: bench/run_store_bench.sh [counts...]   (from the repository root)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target purso_store_bench >/dev/null
work="${PURSO_BENCH_DIR:-/tmp/purso-bench}"
mkdir -p "$work"
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100000 1000000)
source bench/lib.sh
for count in "${counts[@]}"; do
  csv=$(bench_journal "$count")
  echo "== $count entries"
  bench_shell_import "$csv"
  ./build/bench/bench/purso_store_bench build "$csv" "$work/store_$count.sqlite"
  ./build/bench/bench/purso_store_bench queries "$work/store_$count.sqlite"
  ./build/bench/bench/purso_store_bench batch "$work/store_$count.sqlite"
  ./build/bench/bench/purso_store_bench history "$csv" "$work/store_$count.sqlite"
done

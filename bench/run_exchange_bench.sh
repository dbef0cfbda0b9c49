#!/usr/bin/env bash
# Exchange benchmark: imports generated files of 100 000 and 1 000 000 entries (add into an empty
# store, then join against the store holding the same entries) and exports them again, next to
# the sqlite3 shell's plain .import of the same file and the store's own bulk insert. Each step
# is its own process; its peak memory is printed with it.
# Usage: bench/run_exchange_bench.sh [counts...]   (from the repository root)
# PURSO_BENCH_BUILD_DIR picks the build folder (default: the bench preset's build/bench).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
bench_build purso_exchange_bench purso_store_bench
bench="$build/bench/purso_exchange_bench"
work="${PURSO_BENCH_DIR:-/tmp/purso-bench}"
mkdir -p "$work"
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100000 1000000)
for count in "${counts[@]}"; do
  csv=$(bench_journal "$count")
  echo "== $count entries"
  bench_shell_import "$csv"
  # The store's own bulk speed, for scale: its inserts and final save alone.
  "$build/bench/purso_store_bench" build "$csv" "$work/store_only.sqlite" | grep "bulk insert and commit"
  rm -f "$work/store_only.sqlite"
  "$bench" add "$csv" "$work/exchange_$count.sqlite"
  "$bench" join "$csv" "$work/exchange_$count.sqlite"
  "$bench" export "$work/exchange_$count.sqlite" "$work/exported_$count.csv"
  # Equal time stamps may come in another order: compare the sorted lines.
  if cmp -s <(tail -n +2 "$csv" | LC_ALL=C sort) <(tail -n +2 "$work/exported_$count.csv" | LC_ALL=C sort); then
    echo "exported file holds the imported lines"
  else
    echo "exported file DIFFERS from the imported lines"
  fi
done

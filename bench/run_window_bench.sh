#!/usr/bin/env bash
# The window over a journal of generated entries (default 1 000 000): time to the window, to the
# journal's months on screen, and the memory after start. Runs offscreen unless QT_QPA_PLATFORM
# says otherwise.
# Usage: bench/run_window_bench.sh [COUNT]   (from anywhere in the repository)
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-1000000}"
cmake --preset bench >/dev/null
cmake --build --preset bench --target purso-cli purso_window_bench >/dev/null
work="${PURSO_BENCH_DIR:-/tmp/purso-bench}"
mkdir -p "$work"
source bench/lib.sh
csv=$(bench_journal "$count")
data="$work/window_$count"
if [ ! -s "$data/newPurso.sqlite" ]; then
  rm -rf "$data"
  ./build/bench/src/cli/purso-cli --data-dir "$data" import "$csv" --policy add >/dev/null
fi
for run in 1 2 3; do
  echo "== run $run"
  PURSO_DATA_DIR="$data" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" ./build/bench/bench/purso_window_bench
done

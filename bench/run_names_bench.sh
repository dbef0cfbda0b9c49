#!/usr/bin/env bash
# Names benchmark: the import (add, into an empty store) of COUNT generated entries where every
# entry has a category and a subcategory of its own, beside the same entries in ten categories
# (one subcategory each). Finding or making a name is one probe of the name's index, so the many
# names may cost at most 3 times the ten; the script says whether they do.
# Usage: bench/run_names_bench.sh [count]   (from the repository root; 200 000 by default)
# PURSO_BENCH_BUILD_DIR picks the build folder (default: the bench preset's build/bench).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/lib.sh
bench_build purso_exchange_bench
bench="$build/bench/purso_exchange_bench"
work="${PURSO_BENCH_DIR:-/tmp/purso-bench}"
mkdir -p "$work"
count="${1:-200000}"
csv=$(bench_journal "$count")

# The generated entries with their names replaced: category and subcategory are the 2nd and 3rd
# fields (the exchange file has no quoting; names hold no comma).
names_file() {  # names_file KIND OUT: KIND "many" (a new pair per entry) or "ten"
  awk -F, -v OFS=, -v kind="$1" 'NR == 1 { print; next }
    { n = (kind == "many") ? NR : NR % 10; $2 = "Category " n; $3 = "Subcategory " n; print }' "$csv" >"$2"
}
many="$work/names_many_$count.csv"
ten="$work/names_ten_$count.csv"
[ -s "$many" ] || names_file many "$many"
[ -s "$ten" ] || names_file ten "$ten"

import_ms() {  # import_ms FILE: prints the bench's lines, then sets `ms` to the import's time
  local lines
  lines=$("$bench" add "$1" "$work/names.sqlite")
  echo "$lines"
  ms=$(echo "$lines" | awk '/^import add/ { for (i = 1; i < NF; ++i) if ($(i + 1) == "ms") { print $i; exit } }')
}
echo "== $count entries, ten categories"
import_ms "$ten"
ten_ms=$ms
echo "== $count entries, each with a new category and subcategory"
import_ms "$many"
many_ms=$ms
rm -f "$work/names.sqlite" "$work/names.sqlite-wal" "$work/names.sqlite-shm"
awk -v many="$many_ms" -v ten="$ten_ms" 'BEGIN {
  ratio = many / ten
  printf "new names cost %.2f times ten categories (at most 3): %s\n", ratio, ratio <= 3 ? "within" : "BEYOND"
  exit ratio <= 3 ? 0 : 1 }'

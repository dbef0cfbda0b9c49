#!/usr/bin/env bash
# Purso next to the sqlite3 shell, in one run: each task is a whole process of each, on the same
# generated journal, so every figure is read as a ratio on a machine that may be busy.
#
#   bench/compare.sh [COUNT]        (default 1 000 000 entries; from anywhere in the repository)
#
# Builds what it needs (the bench preset, or PURSO_BENCH_BUILD_DIR), generates the journal once
# with ../shared/perf/gen_dataset.py (PURSO_PERF_DIR) into PURSO_BENCH_DIR (default
# /tmp/purso-bench). Short tasks take the best of PURSO_COMPARE_RUNS runs (default 3), imports
# run once. Peak MB is Purso's peak resident memory (the shell's is in brackets).
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-1000000}"
runs="${PURSO_COMPARE_RUNS:-3}"
work="${PURSO_BENCH_DIR:-/tmp/purso-bench}"
perf="${PURSO_PERF_DIR:-../shared/perf}"
for tool in sqlite3 /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "compare.sh needs $tool: run scripts/bootstrap" >&2; exit 1; }
done

source bench/lib.sh
PURSO_BENCH_CMAKE_OPTIONS="${PURSO_BENCH_CMAKE_OPTIONS:--DPURSO_BUILD_UI=OFF}" bench_build purso-cli purso_store_bench
cli="$PWD/$build/src/cli/purso-cli"
storebench="$PWD/$build/bench/purso_store_bench"

mkdir -p "$work"
export PURSO_PERF_DIR="$perf"
csv=$(bench_journal "$count")
data="$work/compare_data"
plain="$work/compare_plain.sqlite"

# measure N COMMAND...: runs the command N times (output dropped); sets secs (best) and mb (its peak).
measure() {
  local n=$1 i line
  shift
  secs=""
  mb=""
  for ((i = 0; i < n; i++)); do
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null
    line=$(tail -n 1 "$work/time.txt")
    if [ -z "$secs" ] || awk -v a="${line% *}" -v b="$secs" 'BEGIN { exit !(a < b) }'; then
      secs=${line% *}
      mb=$(awk -v k="${line#* }" 'BEGIN { printf "%.0f", k / 1024 }')
    fi
  done
}

printf '%-34s %10s %10s %7s %12s\n' "task ($count entries)" "Purso s" "shell s" "ratio" "peak MB"
row() {  # task purso-secs purso-mb shell-secs shell-mb
  printf '%-34s %10s %10s %7s %5s (%4s)\n' "$1" "$2" "$4" \
    "$(awk -v a="$2" -v b="$4" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), (b > 0 ? a / b : 0) }')" "$3" "$5"
}

# Imports: Purso's one transaction into a new journal, and again (join) into the journal holding
# the same entries, next to the shell's .import of the same file into a table of a WAL database.
rm -rf "$data" "$plain" "$plain"-wal "$plain"-shm
measure 1 sqlite3 "$plain" "PRAGMA journal_mode = WAL" ".mode csv" ".import $csv plain"
shell_import=$secs shell_import_mb=$mb
measure 1 "$cli" --data-dir "$data" import "$csv" --policy add
row "import, policy add" "$secs" "$mb" "$shell_import" "$shell_import_mb"
measure 1 "$cli" --data-dir "$data" import "$csv" --policy join
row "import, policy join" "$secs" "$mb" "$shell_import" "$shell_import_mb"

# Search: the command against a plain LIKE (or equality) scan printing the same rows.
measure "$runs" sqlite3 "$plain" "SELECT * FROM plain WHERE Note LIKE '%trip%' ORDER BY Date DESC"
shell_secs=$secs shell_mb=$mb
measure "$runs" "$cli" --data-dir "$data" search trip
row "search note word 'trip'" "$secs" "$mb" "$shell_secs" "$shell_mb"
measure "$runs" sqlite3 "$plain" "SELECT * FROM plain WHERE abs(Sum) = 12.5 ORDER BY Date DESC"
shell_secs=$secs shell_mb=$mb
measure "$runs" "$cli" --data-dir "$data" search 12.50
row "search amount 12.50" "$secs" "$mb" "$shell_secs" "$shell_mb"

# A report over every entry against the shell's GROUP BY over the same rows.
measure "$runs" sqlite3 "$plain" "SELECT Category, sum(Sum) FROM plain GROUP BY Category ORDER BY 2"
shell_secs=$secs shell_mb=$mb
measure "$runs" "$cli" --data-dir "$data" report categories --period all
row "report categories, every entry" "$secs" "$mb" "$shell_secs" "$shell_mb"

# The ledger journal of every entry beside the exchange file of the same entries (the goal: within
# 1.5 times), and hledger's balance of that journal beside Purso's report by categories: in these
# two rows the second column is the exchange export's time and hledger's.
measure "$runs" "$cli" --json --data-dir "$data" export --period all -o "$work/compare_export.csv"
exchange_secs=$secs exchange_mb=$mb
measure "$runs" "$cli" --json --data-dir "$data" export --period all --format ledger -o "$work/compare_export.ledger"
printf '%-34s %10s %10s %7s %5s\n' "export ledger / exchange" "$secs" "$exchange_secs" \
  "$(awk -v a="$secs" -v b="$exchange_secs" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), (b > 0 ? a / b : 0) }')" "$mb"
if command -v hledger >/dev/null; then
  measure 1 hledger -f "$work/compare_export.ledger" bal
  hledger_secs=$secs hledger_mb=$mb
  measure "$runs" "$cli" --data-dir "$data" report categories --period all
  printf '%-34s %10s %10s %7s %5s (%4s)\n' "report categories / hledger bal" "$secs" "$hledger_secs" \
    "$(awk -v a="$secs" -v b="$hledger_secs" 'BEGIN { printf (b > 0 ? "%.2f" : "-"), (b > 0 ? a / b : 0) }')" \
    "$mb" "$hledger_mb"
else
  echo "hledger is not installed (scripts/bootstrap installs it): no hledger figure" >&2
fi
rm -f "$work/compare_export.csv" "$work/compare_export.ledger"

# A batch change of about 300 000 entries as a whole command (count, change, save) against the
# shell's UPDATE of the same rows. The two largest categories are merged first in both (not
# timed), so that one category holds them.
"$cli" --data-dir "$data" batch --category "Eating out" --to-category Groceries >/dev/null
sqlite3 "$plain" "UPDATE plain SET Category = 'Groceries' WHERE Category = 'Eating out'"
moved=$(sqlite3 "$plain" "SELECT count(*) FROM plain WHERE Category = 'Groceries'")
measure 1 sqlite3 "$plain" "UPDATE plain SET Category = 'Transport' WHERE Category = 'Groceries'"
shell_secs=$secs shell_mb=$mb
measure 1 "$cli" --data-dir "$data" batch --category Groceries --to-category Transport
row "batch change of $moved entries" "$secs" "$mb" "$shell_secs" "$shell_mb"

# The store's own figures, inside one process (no shell counterpart).
echo
"$storebench" queries "$data/newPurso.sqlite" | grep -E "searchRecords|fetchRecords all, cold|peak memory after|bytes per"

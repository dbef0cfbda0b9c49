# Shared by the benchmark scripts (sourced, from the repository root).

# bench_build TARGET...: configures the build folder ($build: PURSO_BENCH_BUILD_DIR, else the bench
# preset's build/bench) as a Release build with the benchmarks, and builds the targets. Extra CMake
# options for a folder of one's own go in PURSO_BENCH_CMAKE_OPTIONS.
bench_build() {
  build="${PURSO_BENCH_BUILD_DIR:-build/bench}"
  if [ -z "${PURSO_BENCH_BUILD_DIR:-}" ]; then
    cmake --preset bench >/dev/null
  else
    # shellcheck disable=SC2086
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPURSO_BUILD_TESTS=OFF -DPURSO_BUILD_BENCH=ON \
      ${PURSO_BENCH_CMAKE_OPTIONS:-} >/dev/null
  fi
  cmake --build "$build" --target "$@" >/dev/null
}

# bench_journal COUNT: the generated exchange file of COUNT entries (seed 42), made once.
bench_journal() {
  local csv="$work/journal_$1.csv"
  if [ ! -s "$csv" ]; then
    python3 "${PURSO_PERF_DIR:-../shared/perf}/gen_dataset.py" --count "$1" --seed 42 --format csv -o "$csv.tmp" >&2
    mv "$csv.tmp" "$csv"
  fi
  echo "$csv"
}

# bench_shell_import CSV: the sqlite3 shell's plain .import of the file, the scale for imports.
bench_shell_import() {
  rm -f "$work/plain.sqlite"
  local start end
  start=$(date +%s%N)
  sqlite3 "$work/plain.sqlite" ".mode csv" ".import $1 plain"
  end=$(date +%s%N)
  rm -f "$work/plain.sqlite"
  printf '%-40s %8d.0 ms\n' "sqlite3 shell .import (baseline)" $(((end - start) / 1000000))
}

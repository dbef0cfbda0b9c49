#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/Record.h"

namespace purso::bench {

// The report records of a generated journal, as the store would deliver them: store-made
// identifiers, shared category and bucket values, newest first. Read from the exchange file that
// ../shared/perf/gen_dataset.py writes ("amount,category,subcategory,note,date", "(null)" for
// nothing); a minimal reader for benchmarks only, not the product's parser.
std::vector<Record> readJournal(const std::string& path);

// The journal of `count` entries from the data folder (PURSO_STATS_BENCH_DATA, else /tmp/purso-stats-bench),
// read once per process. Empty when the file is missing.
const std::vector<Record>& journalOf(std::size_t count);

std::string journalPath(std::size_t count);

}  // namespace purso::bench

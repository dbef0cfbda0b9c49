#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ImportPolicy.h"
#include "model/Interval.h"
#include "model/Period.h"

namespace purso::cli {

// Readers of command-line values. Each gives the text of a clear message when the value cannot
// be used.
template <class T>
using Parsed = std::expected<T, std::string>;

// "YYYY-MM-DD", optionally followed by " HH:MM" or " HH:MM:SS" (a "T" may stand for the space),
// as a wall-clock time stamp.
Parsed<TimeStamp> parseDateTime(std::string_view text);
// "YYYY-MM" as year and month.
Parsed<std::pair<int, int>> parseYearMonth(std::string_view text);

// The amount as the keypad takes it: digits with "." or "," before at most two fraction digits,
// and the keypad's operations (+ - × ÷, also * and /) between numbers. A bare amount is an
// expense; a leading "+" makes it income (a leading "-" says expense explicitly).
Parsed<double> parseAmount(std::string_view text);

// `Period` case names ("thisMonth", "lastWeek" …) and "all".
Parsed<PeriodType> parsePeriodName(std::string_view name);
std::vector<std::string> periodNames();
std::string periodName(const PeriodType& type);

// --from and --to as the custom period screen makes them: from the start of the earlier day to the
// end of the later one, whichever is given first.
Parsed<PeriodType> customPeriod(std::string_view from, std::string_view to);

// A category or subcategory name as the name screen takes it: without surrounding white space and
// not empty, composed (NFC). `what` names it in the message ("category", "new subcategory").
Parsed<std::string> parseName(std::string_view text, std::string_view what);

Parsed<ImportPolicy> parsePolicy(std::string_view text);
std::string_view policyName(ImportPolicy policy);

}  // namespace purso::cli

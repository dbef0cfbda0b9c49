#include "cli/Arguments.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "entry/AmountState.h"
#include "model/DateFunctions.h"
#include "model/JournalValues.h"

namespace purso::cli {

namespace {

// Exactly `width` digits at `text[at]`.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t width) {
    if (text.size() < at + width) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

struct NamedPeriod {
    std::string_view name;
    Period period;
};

constexpr std::array<NamedPeriod, 9> kPeriodNames = {{
    {"allRecordsUntilNow", Period::allRecordsUntilNow},
    {"today", Period::today},
    {"yesterday", Period::yesterday},
    {"thisWeek", Period::thisWeek},
    {"lastWeek", Period::lastWeek},
    {"thisMonth", Period::thisMonth},
    {"lastMonth", Period::lastMonth},
    {"thisYear", Period::thisYear},
    {"lastYear", Period::lastYear},
}};

constexpr std::string_view kAllName = "all";

}  // namespace

Parsed<TimeStamp> parseDateTime(std::string_view text) {
    const auto bad = [&] {
        return std::unexpected(fmt::format("malformed date '{}': expected YYYY-MM-DD[ HH:MM[:SS]]", text));
    };
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto day = digitsAt(text, 8, 2);
    if (!year || !month || !day || text[4] != '-' || text[7] != '-') return bad();
    int hour = 0, minute = 0, second = 0;
    if (text.size() != 10) {
        if (text[10] != ' ' && text[10] != 'T') return bad();
        const auto h = digitsAt(text, 11, 2);
        const auto m = digitsAt(text, 14, 2);
        if (!h || !m || text[13] != ':') return bad();
        hour = *h;
        minute = *m;
        if (text.size() != 16) {
            const auto s = digitsAt(text, 17, 2);
            if (!s || text[16] != ':' || text.size() != 19) return bad();
            second = *s;
        }
    }
    const auto stamp = makeTimeStamp(*year, *month, *day, hour, minute, second);
    if (!stamp) return std::unexpected(fmt::format("no such date or time: '{}'", text));
    return *stamp;
}

Parsed<std::pair<int, int>> parseYearMonth(std::string_view text) {
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    if (text.size() != 7 || !year || !month || text[4] != '-' || *month < 1 || *month > 12)
        return std::unexpected(fmt::format("malformed month '{}': expected YYYY-MM", text));
    return std::pair{*year, *month};
}

Parsed<double> parseAmount(std::string_view text) {
    const auto bad = [&](std::string_view why) {
        return std::unexpected(fmt::format("bad amount '{}': {}", text, why));
    };
    AmountState state(AmountState::Sign::negative);
    std::string_view rest = text;
    if (rest.starts_with('+')) {
        state.sign = AmountState::Sign::positive;
        rest.remove_prefix(1);
    } else if (rest.starts_with('-')) {
        rest.remove_prefix(1);
    }
    if (rest.empty()) return bad("no digits");
    std::size_t fed = 0;
    bool endsWithOperation = false;
    while (!rest.empty()) {
        std::optional<AmountState::InputSymbol> symbol;
        std::size_t length = 1;
        const char c = rest.front();
        if (c >= '0' && c <= '9') {
            symbol = AmountState::InputSymbol::digit(*AmountState::digitFromRawValue(c - '0'));
        } else if (c == '.' || c == ',') {
            symbol = AmountState::InputSymbol::comma();
        } else if (c == '*') {
            symbol = AmountState::InputSymbol::operation(AmountState::Operation::multiplier);
        } else if (c == '/') {
            symbol = AmountState::InputSymbol::operation(AmountState::Operation::divider);
        } else {
            // "+", "-" and the two-byte "×" and "÷" as the keypad names them.
            for (std::size_t n : {std::size_t{1}, std::size_t{2}}) {
                if (rest.size() < n) break;
                if (auto operation = AmountState::operationFromRawValue(rest.substr(0, n))) {
                    symbol = AmountState::InputSymbol::operation(*operation);
                    length = n;
                    break;
                }
            }
        }
        if (!symbol) return bad("only digits, one decimal separator per number and + - * / are allowed");
        endsWithOperation = symbol->asOperation() != nullptr;
        state.input(*symbol);
        // The keypad ignores what breaks its rules; here that is an error, not a silent change.
        if (state.stack().size() != ++fed)
            return bad("not an amount the keypad takes (at most two fraction digits, below 2^63)");
        rest.remove_prefix(length);
    }
    if (endsWithOperation) return bad("ends with an operation");
    const double amount = state.amount();
    if (amount == 0) return bad("an entry needs an amount other than 0");
    return amount;
}

Parsed<PeriodType> parsePeriodName(std::string_view name) {
    if (name == kAllName) return PeriodType::allRecords();
    for (const auto& named : kPeriodNames)
        if (named.name == name) return PeriodType::period(named.period);
    return std::unexpected(fmt::format("unknown period '{}': use one of {}", name, fmt::join(periodNames(), ", ")));
}

std::vector<std::string> periodNames() {
    std::vector<std::string> names{std::string(kAllName)};
    for (const auto& named : kPeriodNames) names.emplace_back(named.name);
    return names;
}

std::string periodName(const PeriodType& type) {
    if (type.isAllRecords()) return std::string(kAllName);
    if (type.asCustom()) return "custom";
    for (const auto& named : kPeriodNames)
        if (named.period == *type.asPeriod()) return std::string(named.name);
    return {};
}

Parsed<PeriodType> customPeriod(std::string_view from, std::string_view to) {
    const auto start = parseDateTime(from);
    if (!start) return std::unexpected(start.error());
    const auto end = parseDateTime(to);
    if (!end) return std::unexpected(end.error());
    // Given end first, the days are taken in their order, as the custom period screen takes them.
    return PeriodType::custom(Interval{startOfDay(std::min(*start, *end)), endOfDay(std::max(*start, *end))});
}

Parsed<std::string> parseName(std::string_view text, std::string_view what) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::unexpected(fmt::format("the {} needs a name", what));
    return composedName(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

Parsed<ImportPolicy> parsePolicy(std::string_view text) {
    for (ImportPolicy policy : {ImportPolicy::add, ImportPolicy::replace, ImportPolicy::join})
        if (policyName(policy) == text) return policy;
    return std::unexpected(fmt::format("unknown policy '{}': use add, replace or join", text));
}

std::string_view policyName(ImportPolicy policy) {
    switch (policy) {
        case ImportPolicy::add: return "add";
        case ImportPolicy::replace: return "replace";
        case ImportPolicy::join: return "join";
    }
    return {};
}

}  // namespace purso::cli

#include "exchange/PlainTextAccountingExportService.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "exchange/ExchangeDateFormatter.h"
#include "exchange/ProgressStep.h"
#include "exchange/Utf8Validation.h"
#include "model/JournalValues.h"

namespace purso {

namespace {

constexpr std::string_view kExpenses = "Expenses";
constexpr std::string_view kIncome = "Income";
// Typical transactions are well under this; one reservation saves the regrowth of the text.
constexpr std::size_t kExpectedTransactionLength = 120;

// The code point at text[i] and its length in bytes; a byte that starts no well-formed sequence
// is taken alone, as U+FFFD (the whole file is checked for valid UTF-8 at the end).
std::pair<char32_t, std::size_t> nextCodePoint(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > text.size()) return {0xFFFD, 1};
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {0xFFFD, 1};
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    return {value, length};
}

bool inRanges(char32_t c, std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [c](const auto& r) { return c >= r.first && c <= r.second; });
}

// Letters and digits that beancount takes anywhere in a component after the first character (a
// part of its own tables that every release holds).
bool isBeancountLetter(char32_t c) {
    return inRanges(c, {{'0', '9'}, {'A', 'Z'}, {'a', 'z'}, {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0x24F},
                        {0x391, 0x3A1}, {0x3A3, 0x3A9}, {0x3B1, 0x3C9}, {0x400, 0x481}, {0x48A, 0x4FF}});
}

// Those that may start a component: capitals and digits.
bool isBeancountInitial(char32_t c) {
    return inRanges(c, {{'0', '9'}, {'A', 'Z'}, {0xC0, 0xD6}, {0xD8, 0xDE}, {0x391, 0x3A1}, {0x3A3, 0x3A9},
                        {0x400, 0x42F}});
}

void appendBeancountComponent(std::string_view name, std::string& out) {
    if (name.empty() || !isBeancountInitial(nextCodePoint(name, 0).first)) out += "X--";
    for (std::size_t i = 0; i < name.size();) {
        const auto [c, length] = nextCodePoint(name, i);
        if (isBeancountLetter(c))
            out.append(name.substr(i, length));
        else
            fmt::format_to(std::back_inserter(out), "-{:X}-", static_cast<std::uint32_t>(c));
        i += length;
    }
}

void appendPercentEscaped(std::string_view bytes, std::string& out) {
    for (const char b : bytes) fmt::format_to(std::back_inserter(out), "%{:02X}", static_cast<unsigned char>(b));
}

void appendLedgerComponent(std::string_view name, std::string& out) {
    if (name.empty()) {
        out.push_back('%');
        return;
    }
    for (std::size_t i = 0; i < name.size();) {
        const auto [c, length] = nextCodePoint(name, i);
        bool escaped = c == '%' || c == ':' || c == ';' || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) ||
                       c == 0xA0 || c == 0xFFFD;
        // A space ends an account name when another follows, and a component's leading or
        // trailing space would be trimmed or run into the separator.
        if (c == ' ')
            escaped = i == 0 || i + 1 == name.size() || name[i - 1] == ' ' || name[i + 1] == ' ';
        if (escaped)
            appendPercentEscaped(name.substr(i, length), out);
        else
            out.append(name.substr(i, length));
        i += length;
    }
}

void appendComponent(AccountingFormat format, std::string_view name, std::string& out) {
    if (format == AccountingFormat::beancount)
        appendBeancountComponent(name, out);
    else
        appendLedgerComponent(name, out);
}

void appendDescription(AccountingFormat format, std::string_view note, std::string& out) {
    if (format == AccountingFormat::beancount) {
        out += " \"";
        for (const char c : note) {
            if (c == '"' || c == '\\') out.push_back('\\');
            out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
        }
        out.push_back('"');
        return;
    }
    // Spaces (and the control characters that become spaces) at either end are no part of a
    // description to either tool.
    while (!note.empty() && (static_cast<unsigned char>(note.front()) <= 0x20 || note.front() == 0x7F))
        note.remove_prefix(1);
    if (note.empty()) return;
    out.push_back(' ');
    if (note.starts_with('(')) out += "() ";
    const std::size_t start = out.size();
    for (const char c : note) {
        if (c == ';')
            out += "\xEF\xBC\x9B";  // ；
        else
            out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
    }
    while (out.size() > start && out.back() == ' ') out.pop_back();
}

bool isLedgerPlainCommodity(std::string_view commodity) {
    return std::all_of(commodity.begin(), commodity.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// " 12.50 EUR"-style amount text: cents with a point and two decimals, then the commodity.
void appendAmount(std::int64_t cents, const std::string& commodity, std::string& out) {
    const bool negative = cents < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    if (negative) out.push_back('-');
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude / 100).ptr;
    out.append(buffer, end);
    out.push_back('.');
    out.push_back(static_cast<char>('0' + magnitude % 100 / 10));
    out.push_back(static_cast<char>('0' + magnitude % 10));
    out.append(commodity);
}

// The entry's amount in whole cents, rounded half away from zero as the reports' sums round.
std::optional<std::int64_t> centsOf(double amount) {
    if (!isStorableAmount(amount)) return std::nullopt;
    const double scaled = amount * 100.0 + std::copysign(0.5, amount);
    if (!(std::fabs(scaled) < 9223372036854775807.0)) return std::nullopt;
    return static_cast<std::int64_t>(scaled);
}

void appendDate(TimeStamp date, std::string& out) {
    std::string stamp;
    ExchangeDateFormatter::append(date, stamp);
    out.append(stamp, 0, stamp.find(' '));
}

// Account names by category, subcategory and side, as the mapping makes them: a journal has far
// fewer names than entries.
struct AccountKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

}  // namespace

std::string accountingComponent(AccountingFormat format, std::string_view name) {
    std::string out;
    appendComponent(format, name, out);
    return out;
}

std::optional<std::string> accountingAccountProblem(AccountingFormat format, std::string_view account) {
    if (!isValidUtf8(account)) return "the account is not valid UTF-8 text";
    std::vector<std::string_view> components;
    for (std::size_t start = 0;;) {
        const auto colon = account.find(':', start);
        components.push_back(account.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (std::any_of(components.begin(), components.end(), [](auto c) { return c.empty(); }))
        return fmt::format("'{}' has an empty account name between its colons", account);
    if (format == AccountingFormat::beancount) {
        static constexpr std::string_view roots[] = {"Assets", "Liabilities", "Equity", "Income", "Expenses"};
        if (components.size() < 2 || std::find(std::begin(roots), std::end(roots), components[0]) == std::end(roots))
            return fmt::format("'{}' is no beancount account: it must start with Assets, Liabilities, Equity, Income "
                               "or Expenses, then ':' and a name",
                               account);
        for (std::size_t k = 1; k < components.size(); ++k) {
            const auto component = components[k];
            bool valid = isBeancountInitial(nextCodePoint(component, 0).first);
            for (std::size_t i = 0; valid && i < component.size();) {
                const auto [c, length] = nextCodePoint(component, i);
                valid = c == '-' || isBeancountLetter(c);
                i += length;
            }
            if (!valid)
                return fmt::format("'{}' is no beancount account: each name after the first starts with a capital or "
                                   "a digit and holds only letters, digits and '-'",
                                   component);
        }
        return std::nullopt;
    }
    for (const auto component : components) {
        // Everything the mapping would change, except that a given account may hold "%" as it is.
        std::string form;
        appendLedgerComponent(component, form);
        std::string kept;
        for (std::size_t i = 0; i < form.size(); ++i) {
            if (form.compare(i, 3, "%25") == 0) {
                kept.push_back('%');
                i += 2;
            } else {
                kept.push_back(form[i]);
            }
        }
        if (kept != component)
            return fmt::format("'{}' cannot be an account name: no ';', control characters, no-break spaces, nor "
                               "spaces at either end or two together",
                               component);
    }
    if (account.starts_with('(') || account.starts_with('['))
        return fmt::format("'{}' would be a virtual account: it may not start with '(' or '['", account);
    return std::nullopt;
}

std::optional<std::string> accountingCommodityProblem(AccountingFormat format, std::string_view commodity) {
    if (format == AccountingFormat::beancount) {
        const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        bool valid = commodity.size() >= 2 && commodity.size() <= 24 && isCapital(commodity.front()) &&
                     (isCapital(commodity.back()) || isDigit(commodity.back()));
        for (const char c : commodity)
            valid = valid && (isCapital(c) || isDigit(c) || c == '\'' || c == '.' || c == '_' || c == '-');
        if (!valid)
            return fmt::format("'{}' is no beancount commodity: 2 to 24 capitals, digits or \"'._-\", starting with "
                               "a capital and ending in a capital or a digit (EUR, USD)",
                               commodity);
        return std::nullopt;
    }
    if (!isValidUtf8(commodity)) return "the commodity is not valid UTF-8 text";
    if (std::any_of(commodity.begin(), commodity.end(),
                    [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return fmt::format("'{}' cannot be a commodity: no double quotes or control characters", commodity);
    return std::nullopt;
}

std::expected<std::string, ExportServiceError> PlainTextAccountingExportService::makeFile(
    const std::vector<Record>& records, ExportOrder order, const Progress& progress) const {
    const AccountingFormat format = options_.format;
    const bool beancount = format == AccountingFormat::beancount;
    const std::size_t n = records.size();
    const std::size_t step = progressStep(n);
    // " EUR" or ' "E 1"', written after every amount.
    std::string commodity;
    if (!options_.commodity.empty())
        commodity = beancount || isLedgerPlainCommodity(options_.commodity) ? " " + options_.commodity
                                                                             : " \"" + options_.commodity + "\"";
    const std::string indent = beancount ? "  " : "    ";
    const std::string assetPosting = indent + options_.account + "  ";

    std::string text = "; Purso's journal\n";
    if (format == AccountingFormat::hledger) text += "decimal-mark .\n";
    text.reserve(text.size() + n * kExpectedTransactionLength);

    // Beancount opens each account before its first posting; all are opened on the first day of
    // the export, so their place in the file does not matter.
    std::string openDate;
    if (beancount && n > 0) {
        const auto earliest = std::min_element(records.begin(), records.end(),
                                               [](const Record& a, const Record& b) { return a.data.date < b.data.date; });
        appendDate(earliest->data.date, openDate);
        text += fmt::format("\n{} open {}\n", openDate, options_.account);
    }

    std::unordered_map<std::string, std::string, AccountKeyHash, std::equal_to<>> accounts;
    std::string key;
    for (std::size_t i = 0; i < n; ++i) {
        if (progress && i % step == 0) progress(static_cast<double>(i) / static_cast<double>(n));
        const Record& record = order == ExportOrder::asGiven ? records[i] : records[n - 1 - i];
        const auto& data = record.data;
        const auto cents = centsOf(data.amount);
        if (!cents) return std::unexpected(Error::conversionToDataFailed);
        const bool income = data.amount > 0;
        const std::string_view category = data.category->data.name;

        key.clear();
        key.push_back(income ? '+' : '-');
        // The category's length first, so no category and subcategory run together into another.
        const std::size_t length = category.size();
        key.append(reinterpret_cast<const char*>(&length), sizeof length);
        key.append(category);
        if (data.subcategory) {
            key.push_back('/');
            key.append(data.subcategory->data.name);
        }
        auto found = accounts.find(std::string_view(key));
        if (found == accounts.end()) {
            std::string account(income ? kIncome : kExpenses);
            account.push_back(':');
            appendComponent(format, category, account);
            if (data.subcategory) {
                account.push_back(':');
                appendComponent(format, data.subcategory->data.name, account);
            }
            if (beancount) text += fmt::format("\n{} open {}\n", openDate, account);
            found = accounts.emplace(key, indent + account + "  ").first;
        }

        text.push_back('\n');
        appendDate(data.date, text);
        text += " *";
        if (data.note) appendDescription(format, *data.note, text);
        text.push_back('\n');
        text += found->second;
        appendAmount(-*cents, commodity, text);
        text.push_back('\n');
        text += assetPosting;
        appendAmount(*cents, commodity, text);
        text.push_back('\n');
    }
    // Names and notes are bytes from the store; the tools refuse a file that is not UTF-8.
    if (!isValidUtf8(text)) return std::unexpected(Error::conversionToDataFailed);
    return text;
}

}  // namespace purso

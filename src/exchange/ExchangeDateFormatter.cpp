#include "exchange/ExchangeDateFormatter.h"

#include <fmt/format.h>

#include "model/DateFunctions.h"

namespace purso {

namespace {

void appendTwoDigits(int value, std::string& out) {
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// The digits at text[from, from + count), or nothing when any of them is not a digit.
std::optional<int> digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

void ExchangeDateFormatter::append(TimeStamp date, std::string& out) {
    const Day::Data day = dayComponents(date);
    const TimeComponents time = timeComponents(date);
    if (day.year >= 0 && day.year <= 9999) {
        const int y = day.year;
        out.push_back(static_cast<char>('0' + y / 1000));
        out.push_back(static_cast<char>('0' + y / 100 % 10));
        appendTwoDigits(y % 100, out);
    } else {
        fmt::format_to(std::back_inserter(out), "{:04}", day.year);
    }
    out.push_back('-');
    appendTwoDigits(day.month, out);
    out.push_back('-');
    appendTwoDigits(day.day, out);
    out.push_back(' ');
    appendTwoDigits(time.hour, out);
    out.push_back(':');
    appendTwoDigits(time.minute, out);
    out.push_back(':');
    appendTwoDigits(time.second, out);
}

std::string ExchangeDateFormatter::string(TimeStamp date) {
    std::string out;
    append(date, out);
    return out;
}

std::optional<TimeStamp> ExchangeDateFormatter::date(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    return makeTimeStamp(*year, *month, *day, *hour, *minute, *second);
}

}  // namespace purso

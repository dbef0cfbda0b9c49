#include "model/DateFunctions.h"

#include <cmath>

namespace purso {

namespace {

// About 3 million years either way; keeps every conversion to an integer defined.
constexpr double kLimit = 1e14;

double clamped(TimeStamp t) {
    if (std::isnan(t)) return 0;
    if (t > kLimit) return kLimit;
    if (t < -kLimit) return -kLimit;
    return t;
}

// Days from 2001-01-01 to a civil date, and back (Gregorian, any year).
long long daysFromCivil(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 - 11323;  // 11323: 1970-01-01 to 2001-01-01
}

Day::Data civilFromDays(long long z) {
    z += 719468 + 11323;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

bool isLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(long long y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

long long dayNumber(TimeStamp t) {
    return static_cast<long long>(std::floor(clamped(t) / kSecondsPerDay));
}

TimeStamp startOfDay(TimeStamp t) { return static_cast<double>(dayNumber(t)) * kSecondsPerDay; }

TimeStamp endOfDay(TimeStamp t) { return startOfDay(t) + kSecondsPerDay - 1; }

Day::Data dayComponents(TimeStamp t) { return civilFromDays(dayNumber(t)); }

TimeComponents timeComponents(TimeStamp t) {
    const auto seconds = static_cast<long long>(std::floor(clamped(t) - startOfDay(t)));
    return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60)};
}

std::optional<TimeStamp> makeTimeStamp(int year, int month, int day, int hour, int minute,
                                       int second) {
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return static_cast<double>(daysFromCivil(year, month, day)) * kSecondsPerDay + hour * 3600.0 +
           minute * 60.0 + second;
}

}  // namespace purso

#pragma once

#include <optional>

#include "model/Day.h"
#include "model/Interval.h"

namespace purso {

// Pure functions of a wall-clock time stamp in the proleptic Gregorian calendar fixed to GMT.
// They are plain arithmetic because the store and the reports call them for every entry.
// Non-finite and absurdly distant time stamps are clamped, never undefined behaviour.

inline constexpr double kSecondsPerDay = 86400;
// Seconds from 1970-01-01 to 2001-01-01, the reference date of every time stamp.
inline constexpr double kReferenceDateUnixOffset = 978307200;

struct TimeComponents {
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const TimeComponents&, const TimeComponents&) = default;
};

TimeStamp startOfDay(TimeStamp t);
// 23:59:59 of t's day: the last whole second.
TimeStamp endOfDay(TimeStamp t);
Day::Data dayComponents(TimeStamp t);
TimeComponents timeComponents(TimeStamp t);

// The time stamp of a calendar date and time; nothing when the components name no date
// (month 13, 30 February, hour 24 ...).
std::optional<TimeStamp> makeTimeStamp(int year, int month, int day, int hour = 0, int minute = 0,
                                       int second = 0);

// Whole days since the reference date (negative before it).
long long dayNumber(TimeStamp t);

}  // namespace purso

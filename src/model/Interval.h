#pragma once

namespace purso {

// Seconds since 2001-01-01 00:00:00 holding local wall-clock time.
using TimeStamp = double;

// A closed span of time; queries include both ends. Nothing here enforces start <= end.
struct Interval {
    TimeStamp start = 0;
    TimeStamp end = 0;
    friend bool operator==(const Interval&, const Interval&) = default;
};

}  // namespace purso

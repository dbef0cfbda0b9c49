#pragma once

#include "model/Interval.h"
#include "model/TimeZone.h"

namespace purso {

// Where "now" and the device's time zone come from. Everything that stamps the current moment
// asks a clock, so tests can set both.
class Clock {
public:
    virtual ~Clock() = default;
    // The current instant in seconds since 2001-01-01 00:00:00 GMT (not wall-clock time).
    virtual TimeStamp now() const = 0;
    virtual TimeZone timeZone() const = 0;
};

// The system clock and the operating system's time zone.
class SystemClock final : public Clock {
public:
    TimeStamp now() const override;
    TimeZone timeZone() const override;
};

}  // namespace purso

#pragma once

#include "model/Clock.h"

namespace purso::testing {

// A clock whose instant and time zone the test sets.
class FakeClock final : public Clock {
public:
    explicit FakeClock(TimeStamp instant = 0, TimeZone zone = TimeZone::gmt())
        : instant_(instant), zone_(std::move(zone)) {}

    TimeStamp now() const override { return instant_; }
    TimeZone timeZone() const override { return zone_; }

    void setNow(TimeStamp instant) { instant_ = instant; }
    void setTimeZone(TimeZone zone) { zone_ = std::move(zone); }
    void advance(double seconds) { instant_ += seconds; }

private:
    TimeStamp instant_;
    TimeZone zone_;
};

}  // namespace purso::testing

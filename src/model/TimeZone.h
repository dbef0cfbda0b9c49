#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/Interval.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace purso {

// A device time zone: the only thing the system asks of it is its offset from GMT at an
// instant, daylight saving included.
class TimeZone {
public:
    static TimeZone gmt();
    // Nothing for an identifier the time zone database does not know.
    static std::optional<TimeZone> named(std::string_view identifier);
    // The zone the operating system is set to.
    static TimeZone host();

    std::string identifier() const;
    // Seconds east of GMT at the instant (seconds since the reference date, GMT).
    int offsetAt(TimeStamp instant) const;

private:
    explicit TimeZone(std::shared_ptr<const icu::TimeZone> zone) : zone_(std::move(zone)) {}
    std::shared_ptr<const icu::TimeZone> zone_;
};

}  // namespace purso

#include "model/TimeZone.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>

#include "model/DateFunctions.h"

namespace purso {

TimeZone TimeZone::gmt() {
    return TimeZone(std::shared_ptr<const icu::TimeZone>(icu::TimeZone::getGMT()->clone()));
}

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    std::shared_ptr<const icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)));
    if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
    return TimeZone(std::move(zone));
}

TimeZone TimeZone::host() {
    std::shared_ptr<const icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    if (!zone || *zone == icu::TimeZone::getUnknown()) return gmt();
    return TimeZone(std::move(zone));
}

std::string TimeZone::identifier() const {
    icu::UnicodeString id;
    zone_->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

int TimeZone::offsetAt(TimeStamp instant) const {
    if (!std::isfinite(instant)) return 0;
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone_->getOffset((instant + kReferenceDateUnixOffset) * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

}  // namespace purso

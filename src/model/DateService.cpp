#include "model/DateService.h"

#include "model/Clock.h"
#include "model/DateFunctions.h"

namespace purso {

TimeStamp wallClockTime(TimeStamp instant, const TimeZone& zone) {
    return instant + zone.offsetAt(instant);
}

TimeStamp ClockDateService::currentDate() const {
    return wallClockTime(clock_.now(), clock_.timeZone());
}

TimeStamp ClockDateService::combinedDate(TimeStamp dayOf, TimeStamp timeOf) const {
    const auto time = timeComponents(timeOf);
    return startOfDay(dayOf) + time.hour * 3600.0 + time.minute * 60.0 + time.second;
}

}  // namespace purso

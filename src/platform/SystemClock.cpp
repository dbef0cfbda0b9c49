#include <chrono>

#include "model/DateFunctions.h"
#include "model/Clock.h"

namespace purso {

TimeStamp SystemClock::now() const {
    using namespace std::chrono;
    const auto sinceEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
    return sinceEpoch - kReferenceDateUnixOffset;
}

TimeZone SystemClock::timeZone() const { return TimeZone::host(); }

}  // namespace purso

#include <chrono>

#include "model/Clock.h"
#include "model/DateFunctions.h"

namespace purso {

TimeStamp SystemClock::now() const {
    using namespace std::chrono;
    const auto sinceEpoch = duration<double>(system_clock::now().time_since_epoch()).count();
    return sinceEpoch - kReferenceDateUnixOffset;
}

TimeZone SystemClock::timeZone() const { return TimeZone::host(); }

}  // namespace purso

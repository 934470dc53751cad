/*
 * Sets the system real-time clock from a TDateTime, taking whole seconds from DateTimeToUnix and
 * nanoseconds from its millisecond part; a non-finite value or a refusing clock_settime gives
 * false.
 */
#include "remote/monitoring/system_clock.h"

#include <cmath>
#include <ctime>

bool HostSystemClock::SetLocalTime(TDateTime localTime) {
    if (!std::isfinite(localTime))
        return false;
    const std::int64_t seconds = DateTimeToUnix(localTime);
    const DateTimeParts parts = DecodeDateTime(localTime);
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>(parts.Millisecond) * 1000000L;
    return ::clock_settime(CLOCK_REALTIME, &ts) == 0;
}

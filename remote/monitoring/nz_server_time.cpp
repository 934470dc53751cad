/*
 * Compares date-times counted in days: NzMillisecondsBetween scales a difference to saturating
 * milliseconds, and NzPlausibleDateTime bounds a value that may set the clock.
 */
#include "remote/monitoring/nz_server_time.h"

#include <cmath>

std::int64_t NzMillisecondsBetween(TDateTime a, TDateTime b) {
    // A day is 86,400,000 ms: half a day gives 43,200,000.
    const double ms = (a - b) * 86400000.0;
    if (!std::isfinite(ms))
        return std::isnan(ms) ? 0 : (ms > 0 ? INT64_MAX : INT64_MIN);
    // 9.2e18 stays below INT64_MAX (about 9.22e18), so the cast below cannot overflow.
    if (ms >= 9.2e18)
        return INT64_MAX;
    if (ms <= -9.2e18)
        return INT64_MIN;
    return static_cast<std::int64_t>(ms);
}

bool NzPlausibleDateTime(TDateTime value) {
    static const TDateTime first = EncodeDateTime(2000, 1, 1);
    static const TDateTime last = EncodeDateTime(2100, 1, 1);
    return std::isfinite(value) && value >= first && value <= last;
}

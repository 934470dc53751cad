/*
 * Turns day-based TDateTime values into whole seconds, clamping at each step, and formats
 * durations.
 */
#include "journal/intervals/duration.h"

#include <climits>
#include <cmath>

std::int64_t WholeSeconds(TDateTime value) {
    const double ms = std::round(value * 86400000.0);
    // NaN fails both comparisons and gives the high limit; the clamp avoids an out-of-range cast.
    // −1.5 s gives −1500 ms, then −1.
    if (!(ms > -9.0e18) || !(ms < 9.0e18))
        return ms < 0 ? INT64_MIN / 1000 : INT64_MAX / 1000;
    return static_cast<std::int64_t>(ms) / 1000;
}

int DateTimeToSeconds(TDateTime span) {
    const std::int64_t seconds = WholeSeconds(span);
    if (seconds < INT_MIN)
        return INT_MIN;
    if (seconds > INT_MAX)
        return INT_MAX;
    return static_cast<int>(seconds);
}

std::string FormatDurationText(int seconds) {
    const int h = seconds / 3600;
    const int m = (seconds % 3600) / 60;
    const int s = seconds % 60;
    if (h != 0)
        return std::to_string(h) + " ч " + std::to_string(m) + " мин";
    return std::to_string(m) + " мин " + std::to_string(s) + " c";
}

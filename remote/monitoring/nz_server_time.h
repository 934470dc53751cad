#pragma once
// The monitoring server's date-time against ours.
#include "platform/clock.h"

#include <cstdint>

// (a - b) in milliseconds, truncated towards zero; 0 when either is not a number, saturated when huge.
std::int64_t NzMillisecondsBetween(TDateTime a, TDateTime b);
// A date-time that may set the clock: a finite value from 2000-01-01 to 2100-01-01.
bool NzPlausibleDateTime(TDateTime value);

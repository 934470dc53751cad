#pragma once
// Whole-second spans of alarm intervals and their duration texts.
#include "platform/clock.h"

#include <cstdint>
#include <string>

// A date and time as whole seconds since 1899-12-30 00:00: rounded to the millisecond, then the
// milliseconds dropped (toward zero).
std::int64_t WholeSeconds(TDateTime value);

// Whole seconds of a span: days × 86400 + hours × 3600 + minutes × 60 + seconds, milliseconds dropped.
// A negative span gives the negative of its length; the result is held within the int range.
int DateTimeToSeconds(TDateTime span);

// "1 ч 2 мин" from an hour on, else "1 мин 5 c" (the unit of seconds is the Latin "c").
std::string FormatDurationText(int seconds);

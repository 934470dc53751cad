#pragma once
// The one clock of the program. Tests may fix the wall time and the millisecond tick.
#include <cstdint>
#include <string>
#include <string_view>

// Days since 1899-12-30 00:00, local time; the fraction is the time of day.
using TDateTime = double;

struct DateTimeParts {
    int Year = 1899, Month = 12, Day = 30;
    int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
    int DayOfWeek = 0; // 0 = Sunday .. 6 = Saturday
};

// Current local date and time.
TDateTime Now();
DateTimeParts NowParts();
// Milliseconds since an arbitrary start; wraps at 32 bits.
std::uint32_t GetTickCount();
// Milliseconds since a tick count taken earlier, correct over the counter's wrap.
std::uint32_t TicksSince(std::uint32_t startTick);
// The sleep of worker waits. With the test clock fixed it moves the clock instead and only yields.
void SleepMilliseconds(std::uint32_t milliseconds);

// Tests: fix the wall time (local) and the tick; the fixed clock moves only by AdvanceTestClock.
void SetTestClock(TDateTime localNow, std::uint32_t tick = 0);
void AdvanceTestClock(std::uint32_t milliseconds);
void ResetTestClock();

TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0);
DateTimeParts DecodeDateTime(TDateTime value);
// Seconds of the Unix epoch (UTC) to local TDateTime and back, by the system's time zone.
TDateTime UnixToDateTime(std::int64_t unixSeconds, int millisecond = 0);
std::int64_t DateTimeToUnix(TDateTime value);

// Formats with the patterns of the program's texts: "dd.mm.yyyy hh:nn:ss", "yy", "zzz" (milliseconds),
// "d", "m", "h", "n", "s" (no leading zero), "mmm" and "mmmm" (short and long Russian month name, the long
// one in the form that follows a day: "5 марта"); every other character is copied as it stands.
std::string FormatDateTime(std::string_view pattern, TDateTime value);

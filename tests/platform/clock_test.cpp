/*
 * Checks the day-count date encoding, the format patterns, the fixed test clock with its wrapping
 * tick counter, and conversion between Unix seconds and local time.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Restores the real clock when the test ends, also when an assertion stops it early.
struct ClockGuard {
    ~ClockGuard() { ResetTestClock(); }
};

} // namespace

TEST(Clock, EncodesAndDecodesDaysSince1899) {
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1900, 1, 1), 2.0);
    // The whole part counts days from 1899-12-30 and the fraction is the time of day, so noon adds
    // 0.5.
    EXPECT_DOUBLE_EQ(EncodeDateTime(2000, 1, 1, 12), 36526.5);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29), -1.0);

    const DateTimeParts p = DecodeDateTime(EncodeDateTime(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_EQ(p.Year, 2024);
    EXPECT_EQ(p.Month, 2);
    EXPECT_EQ(p.Day, 29);
    EXPECT_EQ(p.Hour, 23);
    EXPECT_EQ(p.Minute, 59);
    EXPECT_EQ(p.Second, 59);
    EXPECT_EQ(p.Millisecond, 999);
    EXPECT_EQ(p.DayOfWeek, 4); // Thursday
}

TEST(Clock, FormatsProgramPatterns) {
    const TDateTime t = EncodeDateTime(2026, 3, 7, 9, 5, 3, 7);
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss", t), "07.03.2026 09:05:03");
    // Single letters drop the zero padding, yy keeps two year digits and zzz always three
    // milliseconds, so 7 ms prints as 007.
    EXPECT_EQ(FormatDateTime("d.m.yy h:n:s.zzz", t), "7.3.26 9:5:3.007");
    EXPECT_EQ(FormatDateTime("yyyymmdd_hhnnss", t), "20260307_090503");
}

TEST(Clock, TestClockIsFixedAndMovesOnRequest) {
    ClockGuard guard;
    // The tick starts 256 below 2^32, so advancing 600 ms carries it over to 344.
    SetTestClock(EncodeDateTime(2026, 12, 31, 23, 59, 59, 500), 0xFFFFFF00u);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now()), "2026-12-31 23:59:59.500");
    const std::uint32_t start = GetTickCount();
    AdvanceTestClock(600);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", Now()), "2027-01-01 00:00:00.100");
    // The tick wrapped past 2^32 and the difference is still right.
    EXPECT_LT(GetTickCount(), start);
    EXPECT_EQ(TicksSince(start), 600u);
}

TEST(Clock, UnixTimeFollowsLocalZone) {
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may overwrite the string getenv returned; tzset makes the
    // C library read TZ again.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "Europe/Moscow", 1);
    ::tzset();
    // 2021-06-01 00:00:00 UTC is 03:00 in Moscow.
    const TDateTime local = UnixToDateTime(1622505600);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", local), "2021-06-01 03:00");
    EXPECT_EQ(DateTimeToUnix(local), 1622505600);
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// Whole-second spans, duration texts and Russian plurals.
#include "journal/intervals/duration.h"
#include "journal/intervals/russian_plural.h"
#include "tests/journal_intervals/intervals_fixture.h"

#include <climits>

// Under an hour the text shows minutes and seconds; from an hour on, hours and minutes with
// seconds dropped. Hours go past 24: 90061 s is 25 h 1 min 1 s, giving "25 ч 1 мин".
TEST(DurationText, FollowsHoursMinutesSeconds) {
    const struct {
        int Seconds;
        const char* Text;
    } cases[] = {{0, "0 мин 0 c"},      {5, "0 мин 5 c"},    {59, "0 мин 59 c"},  {65, "1 мин 5 c"},
                 {3599, "59 мин 59 c"}, {3600, "1 ч 0 мин"}, {3725, "1 ч 2 мин"}, {90061, "25 ч 1 мин"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatDurationText(c.Seconds), c.Text) << c.Seconds;
}

// Spans in days become whole seconds. Tiny floating error is absorbed, so 40 s rebuilt from two
// times stays 40, and one day less 1e-12 counts as 86400. Yet 0.999 s gives 0, and results past
// the int range stop at INT_MAX or INT_MIN.
TEST(DateTimeToSeconds, CountsWholeSecondsOfSpans) {
    const struct {
        TDateTime Span;
        int Seconds;
    } cases[] = {
        {0, 0},
        {Tod(0, 0, 40), 40},
        {At(6, 10) - At(5, 9, 59, 59), 86401},
        {At(5, 10, 0, 40) - At(5, 10, 0, 0), 40}, // not 39 for a span a hair short of 40 s
        {Tod(0, 0, 1) * 0.999, 0},                // milliseconds are dropped
        {1.0 - 1e-12, 86400},                     // rounds up to a whole day, not back to 0
        {-Tod(12), -43200},                       // a negative span stays negative
        {-1.25, -108000},
        {1e9, INT_MAX},
        {-1e9, INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeToSeconds(c.Span), c.Seconds) << c.Span;
}

TEST(DateTimeToSeconds, AlarmDurationAgreesWithIntervals) {
    SetTestClock(At(5, 12));
    ALARM alarm;
    alarm.Start = At(5, 10);
    alarm.End = At(5, 10);
    // A start equal to its end counts as one second, so each duration includes its last second. 40
    // s apart gives 41, and an active alarm runs to the test clock two hours later: 7201.
    EXPECT_EQ(alarm.DurationSeconds(), 1);
    alarm.End = At(5, 10, 0, 40);
    EXPECT_EQ(alarm.DurationSeconds(), 41);
    alarm.End = 0; // active: to now
    EXPECT_EQ(alarm.DurationSeconds(), 7201);
    ResetTestClock();
}

// The last two digits choose the form: ending in 1 but not 11 takes the first, 2 to 4 but not 12
// to 14 the second, all others the third. The sign is ignored, so -1 takes "день".
TEST(RussianPlural, PicksTheFormForEveryNumber) {
    const struct {
        long long N;
        const char* Text;
    } cases[] = {{0, "0 дней"},   {1, "1 день"},     {2, "2 дня"},      {4, "4 дня"},    {5, "5 дней"},
                 {11, "11 дней"}, {12, "12 дней"},   {14, "14 дней"},   {21, "21 день"}, {22, "22 дня"},
                 {25, "25 дней"}, {101, "101 день"}, {111, "111 дней"}, {-1, "-1 день"}};
    for (const auto& c : cases)
        EXPECT_EQ(CountWithNoun(c.N, "день", "дня", "дней"), c.Text);
    EXPECT_EQ(CountWithNoun(6, "час", "часа", "часов"), "6 часов");
    EXPECT_EQ(CountWithNoun(23, "час", "часа", "часов"), "23 часа");
}

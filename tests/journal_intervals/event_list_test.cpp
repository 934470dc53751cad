// Cutting alarm spans to a day and to an hour, finding an alarm's interval, and interval tests.
#include "journal/alarms.h"
#include "journal/intervals/duration.h"
#include "tests/journal_intervals/intervals_fixture.h"

#include <vector>

namespace {

// One row of a clipping table: a span given as full date-times and the "hh:nn:ss-hh:nn:ss" text it
// must leave after clipping, where an empty Expected means the list must stay empty.
struct ClipCase {
    const char* Name;
    TDateTime Start;
    TDateTime End;
    const char* Expected; // "" when nothing is added
};

// Clip adds a single span with no alarm to a fresh list on the given base, as an hour strip or a
// day strip. It then formats the one interval the list got, so each table row compares a single
// string.
std::string Clip(TDateTime base, bool hour, TDateTime start, TDateTime end) {
    EVENTLIST list;
    list.Base = base;
    if (hour)
        list.AddClippedToHour(start, end, nullptr);
    else
        list.AddClippedToDay(start, end, nullptr);
    // An empty list is the out-of-range result, and returning here keeps Items[0] from being read.
    if (list.Items.empty())
        return "";
    EXPECT_EQ(list.Items.size(), 1u);
    const OneEvent& e = list.Items[0];
    // The stored start is a time of day, a fraction of one day as Tod builds it, and never a full
    // date. So it stays in [0, 1) on every base. On the hour strip 09:00 is held as 0.375, not 0.
    EXPECT_GE(e.Start, 0);
    EXPECT_LT(e.Start, 1);
    return FormatDateTime("hh:nn:ss", e.Start) + "-" + FormatDateTime("hh:nn:ss", e.End);
}

} // namespace

TEST_F(IntervalTest, CutsSpansToTheDay) {
    const ClipCase cases[] = {
        {"within the day", At(5, 8, 10, 5, 700), At(5, 9, 20), "08:10:05-09:20:00"},
        {"ends on a later day", At(5, 22), At(7, 1), "22:00:00-23:59:59"},
        {"starts on an earlier day", At(3, 22), At(5, 1, 30), "00:00:00-01:30:00"},
        {"spans the whole day", At(4, 22), At(6, 1), "00:00:00-23:59:59"},
        {"before the day", At(3, 22), At(4, 23, 59, 59), ""},
        {"after the day", At(6, 0), At(6, 1), ""},
        {"an instant at midnight", At(5, 0), At(5, 0), "00:00:00-00:00:00"},
    };
    // Every row uses base 5 March 00:00, and the row name is streamed so a failure names its case.
    for (const ClipCase& c : cases)
        EXPECT_EQ(Clip(At(5, 0), false, c.Start, c.End), c.Expected) << c.Name;
}

// Hour clipping cuts to 09:00:00 and 09:59:59 of the base hour. A span starting at the hour's last
// second keeps a one-second interval.
TEST_F(IntervalTest, CutsSpansToTheHour) {
    const ClipCase cases[] = {
        {"ends within the hour", At(5, 8, 10), At(5, 9, 20), "09:00:00-09:20:00"},
        {"starts within the hour", At(5, 9, 10), At(5, 11), "09:10:00-09:59:59"},
        {"within the hour", At(5, 9, 10), At(5, 9, 11), "09:10:00-09:11:00"},
        {"spans the hour", At(5, 8), At(5, 11), "09:00:00-09:59:59"},
        {"after the hour", At(5, 10), At(5, 11), ""},
        {"before the hour", At(5, 7), At(5, 8, 59, 59), ""},
        {"at the hour's last second", At(5, 9, 59, 59), At(5, 10, 5), "09:59:59-09:59:59"},
    };
    for (const ClipCase& c : cases)
        EXPECT_EQ(Clip(At(5, 9), true, c.Start, c.End), c.Expected) << c.Name;
    // The alarm from 08:10 to 09:20 on the other hours.
    EXPECT_EQ(Clip(At(5, 8), true, At(5, 8, 10), At(5, 9, 20)), "08:10:00-08:59:59");
    // On hour 07 the 08:10 start lies after 07:59:59, so nothing is added.
    EXPECT_EQ(Clip(At(5, 7), true, At(5, 8, 10), At(5, 9, 20)), "");
}

// End 0 marks an active alarm, and AlarmSpanEnd runs it to the fixed clock, 14:35:20. The alarm is
// split over yesterday's and today's strips.
TEST_F(IntervalTest, ActiveAlarmSinceYesterdayRunsToNow) {
    const auto alarm = MakeAlarm(At(4, 22), 0);
    EVENTLIST today, yesterday;
    today.Base = At(5, 0);
    yesterday.Base = At(4, 0);
    today.AddClippedToDay(alarm->Start, AlarmSpanEnd(*alarm), alarm);
    yesterday.AddClippedToDay(alarm->Start, AlarmSpanEnd(*alarm), alarm);
    ASSERT_EQ(today.Items.size(), 1u);
    ASSERT_EQ(yesterday.Items.size(), 1u);
    EXPECT_EQ(Times(today.Items[0]), "00:00:00-14:35:20");
    EXPECT_EQ(Times(yesterday.Items[0]), "22:00:00-23:59:59");
    // 22:00:00 to 23:59:59 is 7199 seconds apart, yet the duration is 7200, because both end
    // seconds are counted.
    EXPECT_EQ(yesterday.Items[0].DurationSeconds(), 7200);
    // The real span from 22:00:00 to 14:35:20 is 59720 seconds. The pieces sum to 7200 + 52521 =
    // 59721, the same inclusive count as the unsplit span, because one piece stops at 23:59:59 and
    // the next starts at 00:00:00.
    EXPECT_EQ(yesterday.TotalSeconds() + today.TotalSeconds(), 7200 + 14 * 3600 + 35 * 60 + 21);
}

// An instant counts as one second, and a whole day 00:00:00-23:59:59 counts as 86400. TotalSeconds
// adds the signed durations.
TEST_F(IntervalTest, DurationsAndTotals) {
    EVENTLIST list;
    list.Base = At(5, 0);
    list.AddClippedToDay(At(5, 10), At(5, 10), nullptr);
    list.AddClippedToDay(At(5, 0), At(5, 23, 59, 59), nullptr);
    list.AddClippedToDay(At(5, 12), At(5, 11, 59, 0), nullptr); // ends before it starts: kept and counted
    ASSERT_EQ(list.Items.size(), 3u);
    EXPECT_EQ(list.Items[0].DurationSeconds(), 1);
    EXPECT_EQ(list.Items[1].DurationSeconds(), 86400);
    // (11:59:00 − 12:00:00) + 1 = −60 + 1 = −59: the inclusive count goes negative for a reversed
    // interval.
    EXPECT_EQ(list.Items[2].DurationSeconds(), -59);
    EXPECT_EQ(list.TotalSeconds(), 1 + 86400 - 59);
    // Clear empties the list, so the total falls back to 0.
    list.Clear();
    EXPECT_EQ(list.TotalSeconds(), 0);
}

// Contains holds at both ends of the interval. Overlaps needs an end of the given span inside the
// interval, and a touching end counts. IsNear measures from the nearer end: 10:01:40 is 40 seconds
// past 10:01:00, so it is near at 40 and not at 39.
TEST_F(IntervalTest, ContainsOverlapsAndNear) {
    const OneEvent e(Tod(10), Tod(10, 1), nullptr);
    EXPECT_TRUE(e.Contains(Tod(10)));
    EXPECT_TRUE(e.Contains(Tod(10, 1)));
    EXPECT_FALSE(e.Contains(Tod(10, 1, 1)));
    EXPECT_TRUE(e.Overlaps(Tod(9), Tod(10)));
    EXPECT_TRUE(e.Overlaps(Tod(10, 0, 30), Tod(11)));
    EXPECT_FALSE(e.Overlaps(Tod(10, 0, 10), Tod(10, 0, 50))); // lies inside the interval: no end in it
    EXPECT_TRUE(e.IsNear(Tod(10, 1, 40), 40));
    EXPECT_FALSE(e.IsNear(Tod(10, 1, 40), 39));
    EXPECT_TRUE(e.IsNear(Tod(9, 59, 30), 30));
}

// Each alarm class maps to a fixed colour in the table, and an interval with no alarm is grey.
TEST_F(IntervalTest, ColoursByAlarmClass) {
    const struct {
        std::uint8_t Class;
        COLORREF Colour;
    } cases[] = {{1, RGB(255, 166, 166)},
                 {23, RGB(125, 190, 255)},
                 {24, RGB(255, 255, 0)},
                 {128, RGB(183, 219, 255)},
                 {8, RGB(255, 177, 100)}};
    for (const auto& c : cases)
        EXPECT_EQ(OneEvent(0, 0, MakeAlarm(0, 0, c.Class)).Colour(), c.Colour) << int(c.Class);
    EXPECT_EQ(OneEvent(0, 0, nullptr).Colour(), RGB(128, 128, 128));
}

// The hint has the point's name first when the alarm has a point. Then come the times and the
// inclusive duration, then the alarm text, each indented by three spaces. 08:10:00-09:12:05 is
// 3726 seconds and shows only hours and minutes. 08:10:00-08:10:04 is 5 seconds.
TEST_F(IntervalTest, HintNamesObjectTimesAndText) {
    auto point = std::make_shared<TGraphPoint>(0, 10, 0, "Лифт 3", 20);
    const OneEvent withPoint(Tod(8, 10), Tod(9, 12, 5), MakeAlarm(0, 0, 8, point, "Нет связи"));
    EXPECT_EQ(withPoint.HintText(), "Лифт 3\n   08:10:00-09:12:05 (1 ч 2 мин)\n   Нет связи");
    const OneEvent noPoint(Tod(8, 10), Tod(8, 10, 4), MakeAlarm(0, 0, 8, nullptr, "Сбой"));
    EXPECT_EQ(noPoint.HintText(), "   08:10:00-08:10:04 (0 мин 5 c)\n   Сбой");
    EXPECT_EQ(OneEvent(Tod(1), Tod(1), nullptr).HintText(), "   01:00:00-01:00:00 (0 мин 1 c)");
}

// The interval holds its own shared copy of the alarm, so the hint still reads the point and text
// after the register is cleared. 09:00:00-09:30:00 counts 1801 seconds, shown as 30 min 1 s.
TEST_F(IntervalTest, AlarmCopyOutlivesItsRegister) {
    auto point = std::make_shared<TGraphPoint>(0, 10, 0, "Лифт 7", 20);
    EVENTLIST list;
    list.Base = At(5, 0);
    {
        ALARMS alarms;
        ALARM* entry = alarms.Add(point, At(5, 9), At(5, 9, 30), 1, "Открыта дверь");
        list.AddClippedToDay(entry->Start, entry->End, std::make_shared<const ALARM>(*entry));
        alarms.Clear();
    }
    ASSERT_EQ(list.Items.size(), 1u);
    EXPECT_EQ(list.Items[0].HintText(), "Лифт 7\n   09:00:00-09:30:00 (30 мин 1 c)\n   Открыта дверь");
}

TEST_F(IntervalTest, FindsTheIntervalOfAnAlarm) {
    EVENTLIST list;
    list.Base = At(5, 0);
    const auto a = MakeAlarm(At(5, 8), At(5, 8, 30));
    const auto b = MakeAlarm(At(4, 23), At(5, 1)); // starts yesterday: found by its end
    const auto c = MakeAlarm(At(5, 13), 0);        // active: found by its start
    // The alarms are added in the order a, b, c, so their intervals land at Items[0], [1] and [2].
    for (const auto& alarm : {a, b, c})
        list.AddClippedToDay(alarm->Start, AlarmSpanEnd(*alarm), alarm);
    // FindEventOfAlarm returns a pointer into Items, or nullptr when no interval of the day
    // matches the alarm.
    EXPECT_EQ(list.FindEventOfAlarm(*a), &list.Items[0]);
    EXPECT_EQ(list.FindEventOfAlarm(*b), &list.Items[1]);
    EXPECT_EQ(list.FindEventOfAlarm(*c), &list.Items[2]);
    EXPECT_EQ(list.FindEventOfAlarm(*MakeAlarm(At(5, 7), At(5, 7, 1))), nullptr);
    EXPECT_EQ(list.FindEventOfAlarm(*MakeAlarm(At(4, 8), At(4, 8, 30))), nullptr); // another day
}

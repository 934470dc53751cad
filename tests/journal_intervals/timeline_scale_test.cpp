// Strip scales, tooltips, marks, captions and titles.
#include "journal/intervals/alarm_display.h"
#include "journal/intervals/shown_alarms.h"
#include "journal/intervals/timeline_scale.h"
#include "tests/journal_intervals/intervals_fixture.h"
#include "tests/support/temp_folder.h"

// DayTimeToX uses only the time of day, so At(5, 12) maps like Tod(12), and negative times clamp
// to 0. The scale spans 86399 seconds and truncates. For 12:00, 43200 × 621 / 86399 = 310.5, which
// gives 310. For 01:00, 3600 × 621 / 86399 = 25.9, which gives 25. At 23:59:59 the result is the
// width itself.
TEST_F(IntervalTest, DayScaleMapsTimeToPixelsAndBack) {
    const struct {
        TDateTime Time;
        int Width;
        int X;
    } toX[] = {{Tod(12), 621, 310}, {Tod(0), 621, 0}, {Tod(23, 59, 59), 621, 621},
               {Tod(1), 621, 25},   {-0.1, 621, 0},   {At(5, 12), 621, 310}};
    for (const auto& c : toX)
        EXPECT_EQ(DayTimeToX(c.Time, c.Width), c.X) << c.Time;
    const struct {
        int X;
        int Width;
        const char* Time;
    } toTime[] = {
        {0, 621, "00:00:00"}, {310, 621, "11:58:50"}, {620, 621, "23:57:40"}, {1, 86400, "00:00:00"}};
    for (const auto& c : toTime)
        EXPECT_EQ(FormatDateTime("hh:nn:ss", DayXToTime(c.X, c.Width)), c.Time) << c.X;
    // A zero width yields time 0 instead of dividing by zero.
    EXPECT_EQ(DayXToTime(10, 0), 0);
    // Every column maps back to itself or the column before it (the scale runs over 86399 seconds).
    for (int x = 0; x < 621; ++x) {
        const int back = DayTimeToX(DayXToTime(x, 621), 621);
        ASSERT_TRUE(back == x || back == x - 1) << x;
    }
}

// HourTimeToX uses only the minutes and seconds within the hour, so 17:30 on width 600 gives 300.
// It scales over 3599 seconds and truncates. For 09:30, 1800 × 623 / 3599 = 311.6, which gives
// 311. For 09:59:58, 3598 × 623 / 3599 = 622.8, which gives 622.
TEST_F(IntervalTest, HourScaleMapsTimeToPixelsAndBack) {
    const struct {
        TDateTime Time;
        int Width;
        int X;
    } toX[] = {{Tod(9, 59, 59), 623, 623}, {Tod(9, 0), 623, 0},     {Tod(9, 30), 623, 311},
               {Tod(9, 59, 58), 623, 622}, {Tod(17, 30), 600, 300}, {-1, 600, 0}};
    for (const auto& c : toX)
        EXPECT_EQ(HourTimeToX(c.Time, c.Width), c.X) << c.Time;
    EXPECT_EQ(FormatDateTime("hh:nn:ss", HourXToTime(0, 623, At(5, 9))), "09:00:00");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", HourXToTime(311, 623, At(5, 9))), "09:29:57");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", HourXToTime(623, 623, At(5, 9))), "09:59:59"); // held in the hour
    // At width 600 every column maps to a time and back to the very same column.
    for (int x = 0; x < 600; ++x)
        ASSERT_EQ(HourTimeToX(HourXToTime(x, 600, At(5, 9)), 600), x) << x;
}

// A point inside intervals gives the hints of all of them, one per line, in list order. Outside
// every interval, the day strip searches for a nearby end in 60-second steps up to 180 seconds and
// then falls back to the time as hh:nn.
TEST_F(IntervalTest, TooltipsWidenStepByStep) {
    EVENTLIST list;
    list.Base = At(5, 0);
    list.AddClippedToDay(At(5, 10), At(5, 10, 5), MakeAlarm(0, 0, 8, nullptr, "Первая"));
    list.AddClippedToDay(At(5, 10, 2), At(5, 10, 3), MakeAlarm(0, 0, 8, nullptr, "Вторая"));
    const std::string first = list.Items[0].HintText(), second = list.Items[1].HintText();
    // Inside: only the intervals that contain the time.
    EXPECT_EQ(DayStripHint(list, Tod(10, 4)), first);
    EXPECT_EQ(DayStripHint(list, Tod(10, 2, 30)), first + "\n" + second);
    // 40 seconds after the end: the day strip finds it at its 60-second step.
    EXPECT_EQ(DayStripHint(list, Tod(10, 5, 40)), first);
    // Beyond 180 seconds: the time.
    EXPECT_EQ(DayStripHint(list, Tod(10, 8, 1)), "10:08");
    // 10:08:00 is exactly 180 seconds past the 10:05:00 end, so it is still found. One second
    // later, 181 seconds, gives the time.
    EXPECT_EQ(DayStripHint(list, Tod(10, 8, 0)), first);
    // The hour strip widens by 10 seconds up to 50.
    EXPECT_EQ(HourStripHint(list, Tod(10, 5, 40)), first);
    // 10:05:51 is 51 seconds past the end, beyond the hour strip's 50, so the time is shown with
    // seconds.
    EXPECT_EQ(HourStripHint(list, Tod(10, 5, 51)), "10:05:51");
}

// HourNearSeconds gives the first 10-second step at which an interval end lies near the time, and
// 50 when none does. 09:10:00 is 30 seconds before 09:10:30, giving 30. 09:10:35 is 3 seconds past
// 09:10:32, giving 10.
TEST_F(IntervalTest, NearWindowOfHourDetails) {
    EVENTLIST list;
    list.Base = At(5, 9);
    list.AddClippedToHour(At(5, 9, 10, 30), At(5, 9, 10, 32), nullptr);
    list.AddClippedToHour(At(5, 9, 10, 45), At(5, 9, 10, 46), nullptr);
    EXPECT_EQ(HourNearSeconds(list, Tod(9, 10)), 30);
    EXPECT_EQ(HourNearSeconds(list, Tod(9, 10, 35)), 10);
    EXPECT_EQ(HourNearSeconds(list, Tod(9, 30)), 50);
    // An empty list has nothing near it, so the widest window, 50, comes back.
    EXPECT_EQ(HourNearSeconds(EVENTLIST{}, Tod(9, 30)), 50);
}

// MarkSpanOf keeps a mark at least 5 pixels wide. Spans of 5 or more keep their left edge and
// width. A 4-pixel span keeps its left edge and grows to 5. A zero-width span is centred on its
// point, from 98 to 102.
TEST(MarkSpan, KeepsAtLeastFivePixels) {
    const struct {
        int X1, X2, Left, Width;
    } cases[] = {
        {100, 110, 100, 10}, {100, 105, 100, 5}, {100, 104, 100, 5}, {100, 100, 98, 5}, {100, 90, 93, 5}};
    for (const auto& c : cases) {
        const MarkSpan span = MarkSpanOf(c.X1, c.X2);
        EXPECT_EQ(span.Left, c.Left) << c.X1 << " " << c.X2;
        EXPECT_EQ(span.Width, c.Width) << c.X1 << " " << c.X2;
    }
}

// Captions are relative to the fixed clock. 5 March is today, and 4 March at 13:00 is still
// yesterday. FormatAlarmTime adds the date only for other days. HourTotalShown lifts 3599 to a
// full 3600 and leaves 3598 as it is.
TEST_F(IntervalTest, CaptionsAndTitles) {
    EXPECT_EQ(DayCaption(At(5, 0)), "Сегодня");
    EXPECT_EQ(DayCaption(At(4, 13)), "Вчера");
    EXPECT_EQ(DayCaption(At(3, 0)), "03 мар");
    EXPECT_EQ(HourCaption(At(5, 9)), "09:00");
    EXPECT_EQ(DayDetailsTitle(At(3, 0)), "Подробно за сутки 03.03.2024");
    EXPECT_EQ(DayCursorDetailsTitle(Tod(10, 7, 30), At(3, 0)), "Подробно в 10:07  03.03.2024");
    EXPECT_EQ(HourDetailsTitle(At(5, 9)), "Подробно за час (09:00 - 09:59)  05 мар 2024");
    EXPECT_EQ(HourCursorDetailsTitle(Tod(9, 41, 12), At(5, 9)), "Подробно в 09:41  05 марта 2024");
    EXPECT_EQ(FormatAlarmTime(At(5, 9, 1, 2)), "09:01:02");
    EXPECT_EQ(FormatAlarmTime(At(4, 23, 1, 2)), "23:01:02 04 мар");
    EXPECT_EQ(StripTotalText(2400), "Всего: 40 мин 0 c");
    EXPECT_EQ(HourTotalShown(3599), 3600);
    EXPECT_EQ(HourTotalShown(3598), 3598);
}

TEST(HourAlarms, CountAndCaption) {
    // Counts below 1 fall back to 6, and counts above 24 are held at 24.
    const struct { int In, Out; } counts[] = {{0, 6}, {-3, 6}, {1, 1}, {6, 6}, {24, 24}, {30, 24}};
    for (const auto& c : counts)
        EXPECT_EQ(ClampHourCount(c.In), c.Out) << c.In;
    // The word for hours follows the number (1 and 21, 22, 6), the prefix goes first, and an
    // object name goes in parentheses.
    EXPECT_EQ(HourAlarmsCaption("", 6, ""), "Подробно за 6 часов");
    EXPECT_EQ(HourAlarmsCaption("", 1, ""), "Подробно за 1 час");
    EXPECT_EQ(HourAlarmsCaption("", 22, "Дом 5 : Лифт 2"), "Подробно за 22 часа (Дом 5 : Лифт 2)");
    EXPECT_EQ(HourAlarmsCaption("Срабатывания датчиков ", 21, ""),
              "Срабатывания датчиков Подробно за 21 час");
}

// ShownAlarms filters by point, where nullptr means all, and by a minimum length in seconds. The
// 09:00:00-09:00:04 alarm counts 5 inclusive seconds, under 6, so it is dropped, while the active
// one is kept. The returned copies outlive the register's Clear.
TEST_F(IntervalTest, ShownAlarmsFollowObjectAndLength) {
    auto lift1 = std::make_shared<TGraphPoint>(0, 10, 0, "Лифт 1", 20);
    auto lift2 = std::make_shared<TGraphPoint>(0, 10, 0, "Лифт 2", 20);
    ALARMS alarms;
    alarms.Add(lift1, At(5, 9), At(5, 9, 0, 4), 1, "Короткая");
    alarms.Add(lift2, At(5, 9), At(5, 9, 10), 1, "Вторая");
    alarms.Add(lift1, At(5, 10), 0, 1, "Идёт");
    EXPECT_EQ(ShownAlarms(alarms, nullptr, 0).size(), 3u);
    const auto ofLift1 = ShownAlarms(alarms, lift1.get(), 0);
    ASSERT_EQ(ofLift1.size(), 2u);
    EXPECT_EQ(ofLift1[1]->Text, "Идёт");
    const auto longOnes = ShownAlarms(alarms, nullptr, 6);
    ASSERT_EQ(longOnes.size(), 2u);
    EXPECT_EQ(longOnes[0]->Text, "Вторая");
    alarms.Clear();
    EXPECT_EQ(longOnes[0]->GetName(), "Лифт 2"); // the copies stay
}

// A load from a file without the keys resets AlarmsKind to 0 and AlarmsGradient to true, instead
// of keeping the values set just before.
TEST(AlarmDisplay, SettingsInSetup) {
    TempFolder dir;
    TFastIniFile ini(dir.File("Lift.ini"));
    AlarmsKind = 2;
    AlarmsGradient = false;
    SaveAlarmDisplaySettings(ini);
    AlarmsKind = 0;
    AlarmsGradient = true;
    LoadAlarmDisplaySettings(ini);
    EXPECT_EQ(AlarmsKind.load(), 2);
    EXPECT_FALSE(AlarmsGradient.load());
    TFastIniFile empty(dir.File("Other.ini"));
    LoadAlarmDisplaySettings(empty);
    EXPECT_EQ(AlarmsKind.load(), 0);
    EXPECT_TRUE(AlarmsGradient.load());
}

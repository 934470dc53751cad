// The rows, text lines and totals of the event details window.
#include "journal/intervals/event_details.h"
#include "journal/intervals/timeline_scale.h"
#include "tests/journal_intervals/intervals_fixture.h"

TEST_F(IntervalTest, DetailsOfADay) {
    auto lift = std::make_shared<TGraphPoint>(0, 10, 0, "Лифт 4", 20);
    EVENTLIST strip;
    strip.Base = At(5, 0);
    // 08:00 to 08:01 counted inclusively is 61 s. The second event has no object, and the third
    // has no alarm at all.
    strip.AddClippedToDay(At(5, 8), At(5, 8, 1), MakeAlarm(0, 0, 1, lift, "Открыта дверь"));
    strip.AddClippedToDay(At(5, 9), At(5, 9, 0, 2), MakeAlarm(0, 0, 8, nullptr, "Без объекта"));
    strip.AddClippedToDay(At(5, 10), At(5, 10), nullptr);
    const EventDetails d = MakeEventDetails("Подробно за сутки 05.03.2024", strip, false, 0, 60, 0);
    ASSERT_EQ(d.Rows.size(), 3u);
    EXPECT_EQ(d.Rows[0].Cells, (std::array<std::string, 6>{"1", "Лифт 4", "08:00:00", "08:01:00",
                                                           "Открыта дверь", "1 мин 1 c"}));
    // The first row is light red; the rows without an object and without an alarm are grey.
    EXPECT_EQ(d.Rows[0].Colour, RGB(255, 166, 166));
    EXPECT_EQ(d.Rows[1].Cells,
              (std::array<std::string, 6>{"2", "", "09:00:00", "09:00:02", "", "0 мин 3 c"}));
    EXPECT_EQ(d.Rows[1].Colour, RGB(128, 128, 128));
    EXPECT_EQ(d.Rows[2].Colour, RGB(128, 128, 128));
    EXPECT_EQ(d.Count, 3);
    // Every event counts inclusively, the zero-length one as 1 s.
    EXPECT_EQ(d.TotalSeconds, 61 + 3 + 1);
    EXPECT_EQ(d.CountText(), "Событий: 3");
    // Text lines leave out the event without an alarm, while the rows, the count and the total
    // include it.
    EXPECT_EQ(d.Lines, (std::vector<std::string>{
                           "Подробно за сутки 05.03.2024",
                           "1. 08:00:00 - 08:01:00 (1 мин 1 c) > Лифт 4 (Открыта дверь)",
                           "2. 09:00:00 - 09:00:02 (0 мин 3 c) >  (Без объекта)", "Всего: 1 мин 5 c"}));
    ASSERT_EQ(d.Events.Items.size(), 3u);
    // The copied events carry base 0, and their times still read as the day's clock times.
    EXPECT_EQ(d.Events.Base, 0);
    EXPECT_EQ(Times(d.Events.Items[1]), "09:00:00-09:00:02");
}

TEST_F(IntervalTest, DetailsLeaveOutShortIntervals) {
    EVENTLIST strip;
    strip.Base = At(5, 0);
    strip.AddClippedToDay(At(5, 8), At(5, 8, 0, 8), MakeAlarm(0, 0)); // 9 s
    strip.AddClippedToDay(At(5, 9), At(5, 9, 0, 9), MakeAlarm(0, 0)); // 10 s
    // The last argument 10 drops intervals shorter than 10 s: the 9 s one goes, and the remaining
    // one is numbered 1.
    const EventDetails d = MakeEventDetails("Т", strip, false, 0, 60, 10);
    ASSERT_EQ(d.Count, 1);
    EXPECT_EQ(d.Rows[0].Cells[0], "1");
    EXPECT_EQ(d.Rows[0].Cells[2], "09:00:00");
    EXPECT_EQ(d.TotalSeconds, 10);
    // Title, one event and the total.
    EXPECT_EQ(d.Lines.size(), 3u);
}

TEST_F(IntervalTest, DetailsNearTheCursorOfAnHour) {
    EVENTLIST strip;
    strip.Base = At(5, 9);
    strip.AddClippedToHour(At(5, 9, 10, 30), At(5, 9, 10, 32), MakeAlarm(0, 0, 8, nullptr, "А"));
    strip.AddClippedToHour(At(5, 9, 10, 45), At(5, 9, 10, 46), MakeAlarm(0, 0, 8, nullptr, "Б"));
    const TDateTime cursor = Tod(9, 10);
    // With the hour flag, only events within HourNearSeconds of the 09:10 cursor are kept: the one
    // at 10:30 stays, the one at 10:45 does not.
    const EventDetails d = MakeEventDetails("Т", strip, true, cursor, HourNearSeconds(strip, cursor), 0);
    ASSERT_EQ(d.Count, 1);
    EXPECT_EQ(d.Rows[0].Cells[2], "09:10:30");
}

TEST_F(IntervalTest, DetailsOfAnEmptyStrip) {
    // An empty strip still gives one blank white row; the text holds only the title and a zero
    // total.
    const EventDetails d = MakeEventDetails("Т", EVENTLIST{}, false, 0, 60, 0);
    ASSERT_EQ(d.Rows.size(), 1u);
    EXPECT_EQ(d.Rows[0].Cells, (std::array<std::string, 6>{}));
    EXPECT_EQ(d.Rows[0].Colour, RGB(255, 255, 255));
    EXPECT_EQ(d.CountText(), "Событий: 0");
    EXPECT_EQ(d.Lines, (std::vector<std::string>{"Т", "Всего: 0 мин 0 c"}));
    EXPECT_TRUE(d.Events.Items.empty());
}

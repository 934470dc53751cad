// Day and hour strips drawn for a seeded register in every colour scheme, their tooltips and marks.
#include "journal/intervals/timeline_scale.h"
#include "tests/journal_windows/windows_fixture.h"

#include <QLabel>
#include <QPainter>

TEST_F(StripWindowTest, DayStripsInEveryScheme) {
    TFrameInfo* today = DayStrip(At(5, 0), 0);
    TFrameInfo* yesterday = DayStrip(At(4, 0), 1);
    Owner->show();
    ASSERT_EQ(today->PaintBox1->width(), 621);
    EXPECT_EQ(today->Label1->text(), "Сегодня");
    EXPECT_EQ(yesterday->Label1->text(), "Вчера");
    ASSERT_EQ(today->Events.Items.size(), 4u);
    ASSERT_EQ(yesterday->Events.Items.size(), 1u);
    EXPECT_EQ(yesterday->Events.Items[0].DurationSeconds(), 7200);
    EXPECT_EQ(yesterday->LabelTime->text(), "Всего: 2 ч 0 мин");
    EXPECT_TRUE(today->objectName().startsWith("FrameInfo"));
    EXPECT_NE(today->objectName(), yesterday->objectName());

    const struct {
        int Kind;
        bool Gradient;
        QColor Background; // at the left edge, halfway down, away from marks and intervals
        const char* Shot;
    } schemes[] = {{0, false, QColor(255, 255, 255), "day_strips_scheme1_flat.png"},
                   {1, false, QColor(0, 0, 0), "day_strips_scheme2_flat.png"},
                   {2, false, QColor(128, 128, 128), "day_strips_scheme3_flat.png"},
                   {0, true, QColor(), "day_strips_scheme1.png"},
                   {1, true, QColor(), "day_strips_scheme2.png"},
                   {2, true, QColor(), "day_strips_scheme3.png"}};
    const int x = today->TimeToX(At(5, 20, 30));
    for (const auto& s : schemes) {
        AlarmsKind = s.Kind;
        AlarmsGradient = s.Gradient;
        if (s.Background.isValid())
            EXPECT_EQ(PixelOf(today, x, 20), s.Background) << s.Shot;
        SaveShot(Owner.get(), s.Shot);
    }
    // Gradient rows of scheme 0 run from white to silver: row y is 255 − y × 63 / 32 (below the numbers).
    AlarmsKind = 0;
    AlarmsGradient = true;
    EXPECT_EQ(PixelOf(today, x, 24), QColor(208, 208, 208));
    EXPECT_EQ(PixelOf(today, x, 1), QColor(254, 254, 254));
}

TEST_F(StripWindowTest, ShortIntervalIsDrawnAsLines) {
    TFrameInfo* today = DayStrip(At(5, 0));
    Owner->show();
    // 10:00:00 to 10:00:40 on 621 pixels: lines from row 2 down, never a band starting at row 5.
    const int x1 = today->TimeToX(At(5, 10));
    ASSERT_LE(today->TimeToX(At(5, 10, 0, 40)) - x1, 3);
    const QColor orange(255, 177, 100);
    EXPECT_EQ(PixelOf(today, x1, 2), orange);
    EXPECT_EQ(PixelOf(today, x1, 29), orange);
    // The long alarm 08:10 – 09:20 is a band: its colour inside, black outline at its top row.
    const int x8 = today->TimeToX(At(5, 8, 40));
    EXPECT_EQ(PixelOf(today, x8, 2), PixelOf(today, today->TimeToX(At(5, 20)) + 3, 2));
    EXPECT_EQ(PixelOf(today, x8, 5), QColor(Qt::black));
    AlarmsGradient = false;
    EXPECT_EQ(PixelOf(today, x8, 10), orange);
}

TEST_F(StripWindowTest, TooltipsFollowTheMouse) {
    TFrameInfo* today = DayStrip(At(5, 0));
    Owner->show();
    MouseMove(today, today->TimeToX(At(5, 8, 40)));
    EXPECT_EQ(today->HintText(), "Дом 7 : Лифт 2\n   08:10:00-09:20:00 (1 ч 10 мин)\n   Открыта дверь шахты");
    EXPECT_EQ(FormatDateTime("hh:nn", today->CursorTime), "08:39");
    const int x = today->TimeToX(At(5, 20));
    MouseMove(today, x);
    EXPECT_EQ(today->HintText().toStdString(), FormatDateTime("hh:nn", today->XToTime(x)));
    EXPECT_EQ(today->HintText(), "19:58");
}

TEST_F(StripWindowTest, RightPressCallsTheOwner) {
    TFrameInfo* today = DayStrip(At(5, 0));
    TTimelineStrip* clicked = nullptr;
    today->OnRightClick = [&](TTimelineStrip* s) { clicked = s; };
    MousePress(today, today->TimeToX(At(5, 12)), Qt::RightButton);
    EXPECT_EQ(clicked, today);
    EXPECT_EQ(today->LastButton, Qt::RightButton);
    EXPECT_EQ(FormatDateTime("hh", today->CursorTime), "11");
    EXPECT_TRUE(FormHourAlarms.isNull()); // a right press opens no hourly window
    today->OnRightClick = nullptr;
    MousePress(today, 5, Qt::RightButton); // without a handler only the time is taken
    EXPECT_EQ(FormatDateTime("hh:nn", today->CursorTime), "00:11");
}

TEST_F(StripWindowTest, MarksSpanTheInterval) {
    TFrameInfo* today = DayStrip(At(5, 0));
    const OneEvent& longOne = today->Events.Items[1];
    today->ShowMark(longOne);
    EXPECT_TRUE(today->ShapeMark->isVisibleTo(today));
    EXPECT_EQ(today->ShapeMark->x(), today->TimeToX(longOne.Start) + 104 - 1);
    EXPECT_EQ(today->ShapeMark->width(), today->TimeToX(longOne.End) - today->TimeToX(longOne.Start) + 2);
    today->ShowMark(today->Events.Items[2]); // 40 seconds: 5 pixels around it
    EXPECT_EQ(today->ShapeMark->width(), 5);
    Owner->show();
    SaveShot(Owner.get(), "day_strip_mark.png");
    today->HideMark();
    EXPECT_FALSE(today->ShapeMark->isVisibleTo(today));
}

TEST_F(StripWindowTest, AlarmsOutsideTheDayAddNothing) {
    TFrameInfo* strip = DayStrip(At(2, 0));
    EXPECT_TRUE(strip->Events.Items.empty());
    EXPECT_EQ(strip->Label1->text(), "02 мар");
    strip->AddAlarm(*Register.Get(0)); // the label is written with the unchanged total
    EXPECT_EQ(strip->LabelTime->text(), "Всего: 0 мин 0 c");
}

TEST_F(StripWindowTest, StripsKeepShowingAfterTheRegisterLetsGo) {
    TFrameInfo* today = DayStrip(At(5, 0));
    Register.Clear();
    Owner->show();
    SaveShot(Owner.get(), "day_strip_after_clear.png");
    MouseMove(today, today->TimeToX(At(5, 10)));
    EXPECT_EQ(today->HintText(), "Дом 5 : Лифт 1\n   10:00:00-10:00:40 (0 мин 41 c)\n   Стоп");
}

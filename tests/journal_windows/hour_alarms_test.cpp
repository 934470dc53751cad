// The hourly alarms window opened from a day strip.
#include "journal/intervals/timeline_scale.h"
#include "tests/journal_windows/windows_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QScrollArea>

namespace {

// Clicks at the column of the time; the time read back under it lies a little earlier (one column is
// 139 seconds wide), so tests click inside an hour, never at its start.
TFormHourAlarms* ClickHour(TFrameInfo* strip, TDateTime at) {
    // TimeToX gives the x of the time in the drawing area, and MousePress sends both a press and a
    // release at row 10 of that area.
    const int x = strip->TimeToX(at);
    MouseMove(strip, x);
    MousePress(strip, x, Qt::LeftButton);
    // FormHourAlarms is the guarded pointer that a left click on the strip fills; it stays null
    // when no hourly window opens, as with a strip without a register.
    return FormHourAlarms.data();
}

} // namespace

TEST_F(StripWindowTest, ClickOnADayOpensItsHours) {
    TFrameInfo* today = DayStrip(At(5, 0));
    Owner->show();
    // Clicking 14:35 on today's strip opens the hours counting back from 14:00.
    TFormHourAlarms* form = ClickHour(today, At(5, 14, 35));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Подробно за 6 часов");
    // By default there are six strips, newest first, stacked 55 pixels apart.
    ASSERT_EQ(form->Strips.size(), 6u);
    const char* hours[] = {"14:00", "13:00", "12:00", "11:00", "10:00", "09:00"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(form->Strips[static_cast<std::size_t>(i)]->Label1->text(), hours[i]);
        EXPECT_EQ(form->Strips[static_cast<std::size_t>(i)]->y(), i * 55);
    }
    // Active since 13:20: the 14:00 strip runs to now, the 13:00 strip from 13:20:00 to 13:59:59.
    ASSERT_EQ(form->Strips[0]->Events.Items.size(), 1u);
    // The 13:20 alarm has end 0 in the register, so it runs to the fixed clock, 14:35:20.
    EXPECT_EQ(FormatDateTime("hh:nn:ss", form->Strips[0]->Events.Items[0].End), "14:35:20");
    ASSERT_EQ(form->Strips[1]->Events.Items.size(), 1u);
    EXPECT_EQ(form->Strips[1]->LabelTime->text(), "Всего: 40 мин 0 c");
    // The 09:00 strip: 09:00:00 to 09:20:00 of the alarm from 08:10.
    EXPECT_EQ(form->Strips[5]->LabelTime->text(), "Всего: 20 мин 1 c");
    // Worked total: 35 min 20 s (14:00–14:35:20) + 40 min (13:20–14:00) + 40 s (10:00:00–10:00:40)
    // + 20 min (09:00–09:20) = 96 min, shown as 1 h 36 min.
    EXPECT_EQ(form->StatusText(0), "Итого: 1 ч 36 мин");
    EXPECT_EQ(form->LabelAll->text(), form->StatusText(0));
    // The clicked hour is marked on the day strip.
    EXPECT_TRUE(today->ShapeMark->isVisibleTo(today));
    // The mark starts at the x of 14:00 plus 104, and one hour of the 621 pixels is 621 / 24 = 25,
    // so the width is 29.
    EXPECT_EQ(today->ShapeMark->x(), today->TimeToX(At(5, 14)) + 104);
    EXPECT_EQ(today->ShapeMark->width(), 621 / 24 + 4);
    SaveShot(form, "hour_alarms.png");

    // A new click replaces the window; closing it takes the mark away.
    QPointer<TFormHourAlarms> old = form;
    form = ClickHour(today, At(5, 11, 5));
    // The replaced window goes by deferred deletion, so posted deletes are flushed before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Strips[0]->Label1->text(), "11:00");
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FormHourAlarms.isNull());
    EXPECT_FALSE(today->ShapeMark->isVisibleTo(today));
    // Closing the window stores its hour count in the ini.
    EXPECT_EQ(Ini->ReadInteger("FormHourAlarms", "QHours", 0), 6);
}

TEST_F(StripWindowTest, NoRegisterNoHourlyWindow) {
    TFrameInfo* today = DayStrip(At(5, 0));
    // Without a register, a left click opens no hourly window.
    today->Register = nullptr;
    EXPECT_EQ(ClickHour(today, At(5, 14, 30)), nullptr);
}

TEST_F(StripWindowTest, FilteredToOneLift) {
    Register.SetTitle("");
    TFrameInfo* today = DayStrip(At(5, 0));
    // Filtering the strip to Lift2 appends its name to the title and keeps only that lift's
    // alarms.
    today->PointFilter = Lift2;
    TFormHourAlarms* form = ClickHour(today, At(5, 9, 30));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Подробно за 6 часов (Дом 7 : Лифт 2)");
    for (TFrameHourInfo* strip : form->Strips)
        for (const OneEvent& e : strip->Events.Items)
            EXPECT_EQ(e.Alarm->GetPoint(), Lift2);
    // Clicking 09:30 makes 09:00 the first strip, covering 09:00 back to 04:00, so only the 08:10
    // alarm falls in it.
    EXPECT_EQ(form->Strips[0]->Events.Items.size(), 1u); // 09:00: only lift 2's alarm from 08:10
}

TEST_F(StripWindowTest, HoursAskedOfTheDispatcher) {
    TFrameInfo* today = DayStrip(At(5, 0));
    TFormHourAlarms* form = ClickHour(today, At(5, 14, 30));
    ASSERT_NE(form, nullptr);
    const struct {
        int Answer;
        std::size_t Strips;
        const char* Title;
    } cases[] = {{30, 24, "Подробно за 24 часа"},
                 {0, 6, "Подробно за 6 часов"},
                 {1, 1, "Подробно за 1 час"},
                 {21, 21, "Подробно за 21 час"}};
    for (const auto& c : cases) {
        // AskHours stands in for the dialog: it writes the chosen count into hours, and true
        // accepts it.
        form->AskHours = [&](QWidget*, int, int& hours) {
            hours = c.Answer;
            return true;
        };
        form->pmShowHoursClick();
        EXPECT_EQ(form->Strips.size(), c.Strips);
        EXPECT_EQ(form->windowTitle(), c.Title);
    }
    // Twenty-one strips from 14:00 back end at 18:00 of the day before.
    EXPECT_EQ(form->Strips.back()->Label1->text(), "18:00"); // 21 hours back from 14:00
    // A refused answer leaves the window at 21 strips.
    form->AskHours = [](QWidget*, int, int&) { return false; };
    form->pmShowHoursClick();
    EXPECT_EQ(form->Strips.size(), 21u);
    form->show();
    SaveShot(form, "hour_alarms_21.png");
    form->close();
    EXPECT_EQ(Ini->ReadInteger("FormHourAlarms", "QHours", 0), 21);
}

TEST_F(StripWindowTest, HourStripMenuOpensDetails) {
    TFrameInfo* today = DayStrip(At(5, 0));
    TFormHourAlarms* form = ClickHour(today, At(5, 14, 30));
    ASSERT_NE(form, nullptr);
    QMenu* popped = nullptr;
    // PopupAtMouse only records the menu, so no menu is shown during the test.
    form->PopupAtMouse = [&](QMenu* menu) { popped = menu; };
    TFrameHourInfo* hour13 = form->Strips[1];
    // A right press at 13:41:12 on the 13:00 strip picks that strip and the minute 13:41 for the
    // menu item.
    MousePress(hour13, hour13->TimeToX(At(5, 13, 41, 12)), Qt::RightButton);
    EXPECT_EQ(popped, form->PopupMenuHour);
    EXPECT_EQ(form->ClickedStrip, hour13);
    EXPECT_EQ(form->pmFullHour->text(), "Подробно в 13:41");
    form->pmFullHourInfoClick();
    ASSERT_FALSE(FormInfo.isNull());
    EXPECT_EQ(FormInfo->windowTitle(), "Подробно за час (13:00 - 13:59)  05 мар 2024");
    EXPECT_EQ(FormInfo->StatusText(0), "Событий: 1");
    form->pmFullHourClick(); // nothing near 13:41 within 50 seconds
    EXPECT_EQ(FormInfo->windowTitle(), "Подробно в 13:41  05 марта 2024");
    EXPECT_EQ(FormInfo->StatusText(0), "Событий: 0");
    // Closing the hourly window destroys the details it owns.
    delete form;
    EXPECT_TRUE(FormInfo.isNull());
    EXPECT_TRUE(FormHourAlarms.isNull());
}

TEST_F(StripWindowTest, OwnerTakesTheHourlyWindowAlong) {
    TFrameInfo* today = DayStrip(At(5, 0));
    ASSERT_NE(ClickHour(today, At(5, 14, 30)), nullptr);
    // Destroying the owner also destroys the hourly window.
    Owner.reset();
    EXPECT_TRUE(FormHourAlarms.isNull());
}

// The alarm windows opened by the real main window offscreen: its command messages, the object menu, the
// object marker behind "show on map", the daily trim under an open window and the close.
#include "core/map/point_geometry.h"
#include "core/record/point_bits.h"
#include "core/services/main_window_messages.h"
#include "journal/alarms.h"
#include "journal/journal_kinds.h"
#include "journal/journal_record.h"
#include "journal/windows/alarm_window_openers.h"
#include "journal/windows/form_alarm_journal.h"
#include "journal/windows/form_log_ohr_alarms.h"
#include "journal/windows/form_ohr_alarm.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/main_setup_services.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/menu/map_mouse.h"
#include "tests/mainwindow_map/lift_main_fixture.h"
#include "ui/list_grid.h"

#include <QMouseEvent>

#include <tuple>

namespace {

constexpr double Minute = 1.0 / 1440;

class MainWindowAlarmsTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        Start();
        Lift1 = Find("Лифт 1");
        Lift2 = Find("Лифт 2");
        Loop = Find("Шлейф");
        ASSERT_TRUE(Lift1 && Lift2 && Loop);
        LiftAlarmList.Clear();
        SecurityAlarmList.Clear();
        LiftAlarmList.Add(Lift1, Now() - 3, Now() - 3 + 5 * Minute, 1, "Стоп");
        LiftAlarmList.Add(Lift2, Now() - 30 * Minute, 0, 1, "Авария");
        SecurityAlarmList.Add(Loop, Now() - 60 * Minute, Now() - 50 * Minute, 0, "Подвал");
    }
    void TearDown() override {
        LiftMainTest::TearDown(); // the alarm windows go with their owner
        LiftAlarmList.Clear();
        SecurityAlarmList.Clear();
    }
    std::shared_ptr<TGraphPoint> Find(const std::string& name) {
        return PointList.FindFirst([&](const TGraphPoint& p) { return p.GetName() == name; });
    }
    void Command(WPARAM argument, LPARAM code) {
        ASSERT_TRUE(PostMessage(Window->Handle(), WM_MAIN_COMMAND, argument, code));
        QApplication::processEvents();
    }
    void RightClick(const TGraphPoint& p) {
        const QPoint at(p.Left + 1, p.Top + 1);
        QMouseEvent press(QEvent::MouseButtonPress, at, Window->Canvas()->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, {});
        QApplication::sendEvent(Window->Canvas(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Window->Canvas()->mapToGlobal(at),
                            Qt::RightButton, {}, {});
        QApplication::sendEvent(Window->Canvas(), &release);
    }

    std::shared_ptr<TGraphPoint> Lift1, Lift2, Loop;
};

} // namespace

TEST_F(MainWindowAlarmsTest, CommandTwentySixOpensTheLiftWindowOnceAndShowsOnTheMap) {
    Command(ObjectParam(*Lift1), MC_LAST_ALARMS);
    TFormLAlarms* form = FormLAlarms.data();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->parentWidget(), Window.get());
    EXPECT_EQ(form->PointFilter, Lift1->Id);
    EXPECT_EQ(form->ListedCount, 1);

    // Again without an object: the same window, the filter kept; with the other lift: filtered to it.
    Command(0, MC_LAST_ALARMS);
    EXPECT_EQ(FormLAlarms.data(), form);
    EXPECT_EQ(form->PointFilter, Lift1->Id);
    Command(ObjectParam(*Lift2), MC_LAST_ALARMS);
    EXPECT_EQ(FormLAlarms.data(), form);
    EXPECT_EQ(form->PointFilter, Lift2->Id);
    EXPECT_EQ(form->StringGrid1->Cell(0, 4), "Авария");

    // "Показать лифт на карте": the main window marks the lift with its ellipse.
    form->SelectRow(1);
    form->ShowOnMap();
    QWidget* shape = Window->WindowServices()->Marker.Shape();
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->isVisible());
    EXPECT_EQ(shape->parentWidget(), Window->Canvas());
    const int w = ImageWidth(*Lift2), h = ImageHeight(*Lift2);
    EXPECT_GT(w, 0);
    EXPECT_EQ(shape->geometry(), QRect(Lift2->Left - w / 2, Lift2->Top - h / 2, 2 * w, 2 * h));
    LiftMainTest::SaveArtifact(Grab(), "main_window_object_marked.png");
}

TEST_F(MainWindowAlarmsTest, CommandsTwentyNineAndThirtyOpenTheSecurityWindowsOnce) {
    std::string journal;
    for (const auto& [code, end, minutes] :
         {std::tuple{0, false, 90}, std::tuple{0, true, 80}, std::tuple{0, false, 20}}) {
        JOURNALREC rec;
        rec.Date = Now() - minutes * Minute;
        rec.SetName("Шлейф");
        rec.Value = code | (end ? 0x100 : 0);
        rec.Kind = JK_SECURITY;
        rec.SetLocation("Подвал");
        journal += rec.ToBytes();
    }
    Folder.Write("Lift.jur", journal);

    Command(0, MC_SECURITY_JOURNAL);
    TFormLogOhrAlarms* trips = FormLogOhrAlarms.data();
    ASSERT_NE(trips, nullptr);
    EXPECT_TRUE(trips->isVisible());
    EXPECT_EQ(trips->windowTitle(), "Срабатывания охранных и дымовых датчиков");
    ASSERT_EQ(trips->TripRegister.Count(), 2);
    EXPECT_EQ(trips->TripRegister.Get(0)->GetPoint(), Loop);
    EXPECT_TRUE(trips->TripRegister.Get(1)->IsActive());
    EXPECT_TRUE(trips->findChildren<QWidget*>("FormMess").isEmpty()); // the wait message is gone
    Command(0, MC_SECURITY_JOURNAL);
    EXPECT_EQ(FormLogOhrAlarms.data(), trips);

    Command(0, MC_SECURITY_ALARMS);
    TFormOhranaAlarms* alarms = FormOhranaAlarms.data();
    ASSERT_NE(alarms, nullptr);
    EXPECT_TRUE(alarms->isVisible());
    EXPECT_EQ(alarms->ListedCount, 1);
    Command(0, MC_SECURITY_ALARMS);
    EXPECT_EQ(FormOhranaAlarms.data(), alarms);
    // Codes above 30 open nothing.
    Command(0, 31);
    EXPECT_EQ(FormOhranaAlarms.data(), alarms);
}

TEST_F(MainWindowAlarmsTest, CommandTwentyNineJustAfterTheTripsWindowClosedOpensOneThatStays) {
    Command(0, MC_SECURITY_JOURNAL);
    QPointer<TFormLogOhrAlarms> closed = FormLogOhrAlarms.data();
    ASSERT_FALSE(closed.isNull());
    // The window closes (Esc, or three idle minutes) while the command is already queued: the command
    // must not be answered by the window that is about to free itself.
    ASSERT_TRUE(PostMessage(Window->Handle(), WM_MAIN_COMMAND, 0, MC_SECURITY_JOURNAL));
    closed->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    ASSERT_FALSE(FormLogOhrAlarms.isNull());
    EXPECT_TRUE(FormLogOhrAlarms->isVisible());
    EXPECT_EQ(FormLogOhrAlarms->windowTitle(), "Срабатывания охранных и дымовых датчиков");
}

TEST_F(MainWindowAlarmsTest, CommandsTwentySixAndThirtyJustAfterTheirWindowClosedOpenOneThatStays) {
    // The lift and the security alarm windows: closed (Esc, or three idle minutes) while their command is
    // already queued, the command must not be answered by the window that is about to free itself.
    struct Row {
        LPARAM Code;
        QWidget* (*Open)();
        const char* Title;
    };
    const Row rows[] = {
        {MC_LAST_ALARMS, [] { return static_cast<QWidget*>(FormLAlarms.data()); }, "Аварии лифтов "},
        {MC_SECURITY_ALARMS, [] { return static_cast<QWidget*>(FormOhranaAlarms.data()); },
         "Срабатывания охранных датчиков"},
    };
    for (const Row& row : rows) {
        Command(0, row.Code);
        QPointer<QWidget> closed = row.Open();
        ASSERT_FALSE(closed.isNull()) << row.Title;
        ASSERT_TRUE(PostMessage(Window->Handle(), WM_MAIN_COMMAND, 0, row.Code));
        closed->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closed.isNull()) << row.Title;
        QWidget* reopened = row.Open();
        ASSERT_NE(reopened, nullptr) << row.Title;
        EXPECT_TRUE(reopened->isVisible()) << row.Title;
        EXPECT_EQ(reopened->windowTitle().toStdString(), row.Title);
    }
}

TEST_F(MainWindowAlarmsTest, ObjectMenuOpensANewWindowForTheLoopOrTheSmokeSensor) {
    // A security loop: "Срабатывания" in its menu opens a new security window filtered to it.
    Command(0, MC_SECURITY_ALARMS);
    QPointer<TFormOhranaAlarms> first = FormOhranaAlarms;
    RightClick(*Loop);
    TMapMouse& mouse = Window->Mouse();
    ASSERT_EQ(mouse.Press.MenuObject.lock(), Loop);
    ASSERT_TRUE(mouse.Item(MenuItem::pmAlarms)->isVisible());
    mouse.Item(MenuItem::pmAlarms)->trigger();
    mouse.PopupMenu1->close();
    ASSERT_FALSE(FormOhranaAlarms.isNull());
    EXPECT_NE(FormOhranaAlarms.data(), first.data());
    EXPECT_EQ(FormOhranaAlarms->PointFilter, Loop->Id);
    EXPECT_EQ(FormOhranaAlarms->ListedCount, 1);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // A smoke sensor: a new trips window with its trips from the journal; a lift: nothing.
    auto smoke = std::make_shared<TGraphPoint>(Window->Handle(), 300, 0, "Дом 5", 200);
    smoke->SetType(16);
    PointList.Add(smoke);
    mouse.OpenWindow(ObjectWindow::Alarms, smoke, 0);
    ASSERT_FALSE(FormLogOhrAlarms.isNull());
    EXPECT_EQ(FormLogOhrAlarms->windowTitle(), "Срабатывания: Дымовой датчик Дом 5");
    EXPECT_EQ(FormLogOhrAlarms->ShownPoint, smoke->Id);
    EXPECT_EQ(ShowObjectAlarms(Window.get(), Lift1), nullptr);
}

TEST_F(MainWindowAlarmsTest, TheDailyTrimUnderAnOpenWindowLeavesItNothingFreed) {
    Command(0, MC_LAST_ALARMS);
    TFormLAlarms* form = FormLAlarms.data();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->ListedCount, 2);
    // The 03:01 job with one day kept takes the three-day-old alarm out behind the window.
    AlarmDays = 1;
    Window->RunTime().Actions.TrimAndSaveAlarmLists();
    ASSERT_EQ(LiftAlarmList.Count(), 1);
    // Its row still shows it; deleting, showing and the timer use the row's own copy.
    form->SelectRow(1);
    EXPECT_EQ(form->RowAlarm(1)->GetPoint(), Lift1);
    form->Confirm = [](const QString&) { return true; };
    form->ShowOnMap();
    EXPECT_TRUE(Window->WindowServices()->Marker.Shape()->isVisible());
    form->DeleteSelected(false);
    EXPECT_EQ(LiftAlarmList.Count(), 1); // the other lift's alarm stays
    EXPECT_EQ(form->ListedCount, 1);
    form->Timer1Timer();
    EXPECT_EQ(form->StringGrid1->Cell(0, 4), "Авария");
}

TEST_F(MainWindowAlarmsTest, ClosingTheMainWindowClosesTheTrippedLoops) {
    Loop->HandledState |= StateBit::Tripped;
    TFOhrAlarm* loops = ShowTrippedLoops(Window.get(), Window->Lifecycle().ProgramStartTime);
    ASSERT_EQ(FOhrAlarm.data(), loops);
    EXPECT_EQ(loops->ProgramStartTime, Window->Lifecycle().ProgramStartTime);
    // Asked again: a new window in place of the old one.
    TFOhrAlarm* again = ShowTrippedLoops(Window.get(), Window->Lifecycle().ProgramStartTime);
    EXPECT_EQ(FOhrAlarm.data(), again);
    // Closed by the dispatcher while the main window is minimised: the main window comes back.
    Window->showMinimized();
    again->close();
    EXPECT_FALSE(Window->isMinimized());
    again = ShowTrippedLoops(Window.get(), Window->Lifecycle().ProgramStartTime);
    Window->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FOhrAlarm.isNull());
    EXPECT_FALSE(Window->isVisible());
    EXPECT_TRUE(MainSettingsFile->SectionExists("FOhrAlarm"));
}

// The real main window's schedules reaching what they call: call reminders into the announcement queue,
// and the monitoring link's control commands taken one per 100-ms tick from the simulated server.
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/lift_main_events.h"
#include "mainwindow/state/event_announcer.h"
#include "remote/monitoring/nz_link.h"
#include "tests/mainwindow_map/lift_main_fixture.h"
#include "tests/support/monitoring_server.h"

#include <algorithm>

namespace {

class WindowTimersTest : public LiftMainTest {
protected:
    void SetUp() override {
        LiftMainTest::SetUp();
        Start();
        // The test drives the ticks itself.
        Window->StopTimers();
    }
    std::shared_ptr<TGraphPoint> Object(const std::string& name) {
        return PointList.FindFirst([&](const TGraphPoint& p) { return p.GetName() == name; });
    }
};

constexpr TDateTime Noon = 45000.5;

TEST_F(WindowTimersTest, CallReminderReachesTheAnnouncementQueue) {
    StartupMuteCounter = 0;
    RepeatCall = 11;
    SoundCall = true;
    SoundPrefix = false;
    SoundAttention = false;
    std::string file = AnnouncementFileName(AnnounceCode::Call);
    std::replace(file.begin(), file.end(), '\\', '/');
    Folder.Write(file, "RIFF");
    const auto lift = Object("Лифт 2");
    ASSERT_TRUE(lift);
    lift->Sound = 1;
    lift->Attrib.fetch_or(AttribBit::LiftControllerPolled);
    lift->NewState.fetch_or(StateBit::CarCall);
    RecordingAnnouncementQueue& queue = Window->Events().AnnouncementQueue();
    queue.Clear();
    TMainTimers& timers = Window->RunTime().Timers;

    // The state handler's first announcement makes the reminder wait its full time again.
    for (int n = 0; n < 5; ++n)
        timers.Tick1(Noon);
    Window->Events().ResetCallReminder();
    EXPECT_EQ(timers.ReminderCounter, 0);

    for (int n = 0; n < 11; ++n)
        timers.Tick1(Noon);
    EXPECT_EQ(queue.Count(), 0u);
    timers.Tick1(Noon); // more than RepeatCall seconds
    const auto entries = queue.Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), AnnouncementFileName(AnnounceCode::Call));
    EXPECT_EQ(timers.ReminderCounter, 0);
}

TEST_F(WindowTimersTest, MonitoringCommandsAreTakenOnePerTick) {
    RemoteControl = true;
    A1 = 2;
    A2 = 1;
    const auto first = Object("Лифт 1");
    const auto second = Object("Лифт 2");
    ASSERT_TRUE(first && second);
    for (const auto& lift : {first, second}) {
        lift->A3 = 5;
        lift->A4 = lift == first ? 6 : 7;
        lift->HandledState.fetch_or(StateBit::CarCall | StateBit::MachineRoomCall);
        Window->Events().CallQueue.Add(lift);
    }

    MonitoringServer server;
    NZSETUP setup;
    setup.SetHost("127.0.0.1");
    setup.Port = server.Port();
    setup.SetLogin("LIFT");
    setup.SetPassword("Секрет-17");
    setup.TimeOut = 2000;
    const auto link =
        StartNorvekLink(setup, std::shared_ptr<NzMainWindow>(Window.get(), [](NzMainWindow*) {}));
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return link->Registered(); }));
    const std::uint64_t received = link->RecordsReceived();
    SControlCommand dismiss;
    dismiss.A1 = 2;
    dismiss.A2 = 1;
    dismiss.A3 = 5;
    dismiss.A4 = 6;
    dismiss.Code = 255;
    server.Send(dismiss.ToBytes());
    dismiss.A4 = 7;
    server.Send(dismiss.ToBytes());
    ASSERT_TRUE(MonitoringServer::WaitFor([&] { return link->RecordsReceived() >= received + 2; }));

    TMainTimers& timers = Window->RunTime().Timers;
    timers.Tick100();
    EXPECT_EQ(first->HandledState.load() & (StateBit::CarCall | StateBit::MachineRoomCall), 0u);
    EXPECT_FALSE(Window->Events().CallQueue.Contains(first.get()));
    EXPECT_NE(second->HandledState.load() & StateBit::CarCall, 0u); // one command per tick
    EXPECT_TRUE(Window->Events().CallQueue.Contains(second.get()));
    timers.Tick100();
    EXPECT_EQ(second->HandledState.load() & (StateBit::CarCall | StateBit::MachineRoomCall), 0u);
    EXPECT_FALSE(Window->Events().CallQueue.Contains(second.get()));
    SControlCommand left;
    EXPECT_FALSE(link->PopControlCommand(left));
    StopNorvekLink();
}

// The settings dialog's OK leaves the saving to the next idle moment; a shut-down that comes first (the
// system ending the program) still writes them.
TEST_F(WindowTimersTest, SettingsOfADialogNotSavedYetAreWrittenAtShutDown) {
    TumblerTime = 777;
    Window->SettingsChanged = true;
    Window->FormDestroy();
    EXPECT_NE(Cp1251ToUtf8(Folder.Read("Lift.ini")).find("TumblerTime=777"), std::string::npos);
}

} // namespace

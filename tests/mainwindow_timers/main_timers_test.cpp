// The main window's schedules driven by a test clock: start-up mute, daily jobs, daily checks and tests,
// the lighting schedule, call reminders, the edit lock and the deferred settings save.
#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"
#include "mainwindow/timers/main_timers.h"
#include "platform/clock.h"
#include "tests/support/settings_snapshot.h"

#include <gtest/gtest.h>

namespace {

// Logs, as text lines, only the actions whose effect a test checks; the other overrides do
// nothing. PostMainCommand always reports success.
class RecordingTimerActions : public ITimerActions {
public:
    std::vector<std::string> Log;
    // Set by a test so that TalkWindowOpen reports an open talk window, which holds back call
    // reminders.
    bool TalkOpen = false;
    bool PostMainCommand(WPARAM w, LPARAM code) override {
        Log.push_back("post " + std::to_string(w) + " " + std::to_string(code));
        return true;
    }
    void UserFotoTick() override {}
    void GraphTimeTick(TDateTime) override {}
    void LoadMotors() override { Log.push_back("motors"); }
    void TrimAndSaveAlarmLists() override { Log.push_back("alarm lists"); }
    void SaveSettingsFile() override { Log.push_back("save file"); }
    bool CommissioningWindowOpen() override { return false; }
    bool TalkWindowOpen() override { return TalkOpen; }
    bool VoiceWindowVisible() override { return false; }
    void AnnounceEvent(const std::shared_ptr<TGraphPoint>& p, int code) override {
        Log.push_back("announce " + p->GetName() + " " + std::to_string(code));
    }
    void SetCallIndicator(bool waiting) override {
        Log.push_back(waiting ? "indicator on" : "indicator off");
    }
    void WakeFromScreenSaver(int) override { Log.push_back("wake"); }
    void HandsetTick() override {}
    bool ThresholdScanWindowOpen() override { return false; }
    void AutoThresholdScan() override { Log.push_back("scan"); }
    void ClearStatusMessage() override { Log.push_back("status cleared"); }
    void ServeRemoteClients() override {}
    void ExecuteNorvekCommand() override {}
    void AnimatePluginObjects() override {}
    void HoverHintTick() override {}
    void EnableMenus() override {}
    void SaveSettings() override { Log.push_back("save settings"); }
    bool RefreshCountLabels() override { return false; }
};

class MainTimersTest : public ::testing::Test {
protected:
    // Gives the reminder, edit lock, toggle check and file globals a fixed start before each test,
    // because every test shares them.
    void SetUp() override {
        RepeatCall = 0;
        AutoBlock = false;
        CheckTumbler = false;
        DeleteAudio = true;
        TumblerToFile = true;
        DayReportFile = true;
    }
    // Returns the clock to normal and empties the global point list, so objects one test adds
    // never reach the next.
    void TearDown() override {
        ResetTestClock();
        PointList.Clear();
    }
    // Seconds of ticks from that time on, the clock moving with them.
    void Run(int hour, int minute, int second, int seconds, int month = 5) {
        // Each Run sets the clock afresh on the 10th of the month in 2024. Each tick sees the time
        // before its one-second step. For example, Run(3, 0, 50, 200) ticks from 03:00:50 through
        // 03:04:59.
        SetTestClock(EncodeDateTime(2024, month, 10, hour, minute, second));
        for (int n = 0; n < seconds; ++n) {
            Timers.Tick1(Now());
            AdvanceTestClock(1000);
        }
    }
    // Hands back the log and leaves it empty, so each expectation sees only the calls made since
    // the previous Take.
    std::vector<std::string> Take() { return std::exchange(Actions.Log, {}); }

    SettingsSnapshot Settings;
    RecordingTimerActions Actions;
    TMainTimers Timers{Actions};
};

// The counter falls by one per tick: 30 becomes 1 after 29 ticks. Five more ticks leave it at 0,
// not below.
TEST_F(MainTimersTest, StartupMuteCountsDownToZero) {
    StartupMuteCounter = 30;
    Run(12, 0, 0, 29);
    EXPECT_EQ(StartupMuteCounter.load(), 1);
    Run(12, 0, 29, 5);
    EXPECT_EQ(StartupMuteCounter.load(), 0);
}

TEST_F(MainTimersTest, DailyJobsOnceAtTheFirstTickOf0302) {
    // The run covers every tick of 03:02, yet the five jobs come only once.
    Run(3, 0, 50, 200);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"post 0 20", "post 0 22", "post 0 25", "alarm lists", "save file"}));
    // Started after 03:01: no jobs that day.
    TMainTimers late{Actions};
    // A second TMainTimers whose first tick is already in 03:02 does nothing, so the jobs depend
    // on that timer's own state.
    SetTestClock(EncodeDateTime(2024, 5, 10, 3, 2, 5));
    late.Tick1(Now());
    EXPECT_TRUE(Take().empty());
}

TEST_F(MainTimersTest, MidnightLoadsMotorTypesInTheFirstSeconds) {
    // Ticks run from 23:59:58 to 00:00:05. The motor load is logged four times, within the six
    // ticks after midnight.
    Run(23, 59, 58, 8);
    EXPECT_EQ(Take(), (std::vector<std::string>{"motors", "motors", "motors", "motors"}));
}

TEST_F(MainTimersTest, DailySystemCheckAlsoAtMinute59) {
    NeedAutoCheck = true;
    StartHour = 2;
    StartMin = 59;
    // Ticks run from 02:58:30 to 03:00:59. The 02:59 time gives one check start, and 03:02 is
    // never reached.
    Run(2, 58, 30, 150);
    EXPECT_EQ(Take(), std::vector<std::string>{"post 0 4"});
    // 23:59 fires at 00:00 of the next day.
    StartHour = 23;
    Run(23, 59, 0, 70);
    std::vector<std::string> posts = Take();
    // This run crosses midnight, so the motor loads are dropped before comparing.
    std::erase(posts, "motors");
    EXPECT_EQ(posts, std::vector<std::string>{"post 0 4"});
}

TEST_F(MainTimersTest, EachTestTimeHasItsOwnFlag) {
    NeedAutoTest = true;
    AutoTestTimes = {};
    AutoTestTimes[0] = {10, 0};
    AutoTestTimes[1] = {10, 1};
    AutoTestTimes[2] = {11, 59};
    // Ticks run from 09:59:50 to 10:03:59, so the 11:59 time is outside this run.
    Run(9, 59, 50, 200);
    // One start for 10:00 (at 10:01) and one for 10:01 (at 10:02).
    EXPECT_EQ(Take(), (std::vector<std::string>{"post 0 5", "post 0 5"}));
    // Ticks run from 11:59:00 to 12:00:09, which covers the tick at 12:00 where the 11:59 start
    // comes.
    Run(11, 59, 0, 70);
    EXPECT_EQ(Take(), std::vector<std::string>{"post 0 5"});
}

TEST_F(MainTimersTest, LightingScheduleOfTheMonth) {
    SvetOnOff = true;
    // The expectations read the four fields as on hour, on minute, off hour and off minute.
    LightingSchedule[4] = {20, 30, 6, 15}; // May
    // The ticks at 20:30:58 and 20:30:59 each post switch-on. The third tick, at 20:31:00, is
    // outside the minute.
    Run(20, 30, 58, 3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"post 0 6", "post 0 6"})); // every tick of the minute
    Run(6, 15, 0, 1);
    EXPECT_EQ(Take(), std::vector<std::string>{"post 0 7"});
    Run(6, 15, 0, 1, 6); // June keeps its own times
    EXPECT_TRUE(Take().empty());
    SvetOnOff = false;
    Run(20, 30, 0, 2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(MainTimersTest, CallReminders) {
    RepeatCall = 60;
    SoundCall = true;
    auto lift = std::make_shared<TGraphPoint>(0, 0, 0, "Лифт", 0);
    lift->Type = KindLiftBlock;
    lift->Sound = 1;
    // The car call pending in NewState is what the reminder announces.
    lift->NewState.fetch_or(StateBit::CarCall);
    PointList.Add(lift);
    // The 60 ticks from 12:00:00 bring nothing. The next tick, at 12:01:00, is the one where the
    // 60-second reminder comes.
    Run(12, 0, 0, 60);
    EXPECT_TRUE(Take().empty());
    Run(12, 1, 0, 1);
    // Without a lift controller or fault sensor the call counts as one without a lift.
    EXPECT_EQ(Take(), (std::vector<std::string>{"announce Лифт 29", "indicator on", "wake"}));
    // While the talk window is open no reminder comes.
    Actions.TalkOpen = true;
    Run(12, 2, 0, 200);
    EXPECT_TRUE(Take().empty());
    // RepeatCall 10 or less: no reminders.
    Actions.TalkOpen = false;
    RepeatCall = 10;
    Run(12, 10, 0, 100);
    EXPECT_TRUE(Take().empty());
}

TEST_F(MainTimersTest, EditLockAndToggleCheck) {
    AutoBlock = true;
    MapMove = true;
    // The 900 ticks span 12:00:00 to 12:14:59, and editing stays allowed. The tick at 12:15:00
    // clears both MapMove and MapCopy.
    Run(12, 0, 0, 900);
    EXPECT_TRUE(MapMove.load());
    Run(12, 15, 0, 1);
    EXPECT_FALSE(MapMove.load());
    EXPECT_FALSE(MapCopy.load());

    CheckTumbler = true;
    TumblerTime = 100;
    // Drops earlier log lines so that only the toggle check post is compared.
    Take();
    Run(13, 0, 0, 1);
    EXPECT_EQ(Take(), std::vector<std::string>{"post 1 22"});
    // After the check, both the stored TumblerTime and the countdown are 600 instead of the 100
    // set before.
    EXPECT_EQ(TumblerTime.load(), 600);
    EXPECT_EQ(Timers.ToggleCheckCountdown, 600);
}

TEST_F(MainTimersTest, StatusMessageAndDeferredSave) {
    // A countdown of 5 clears the status on the fifth tick, 12:00:04, and not on the four ticks
    // before it.
    Timers.SetStatusCountdown(5);
    Run(12, 0, 0, 4);
    EXPECT_TRUE(Take().empty());
    Run(12, 0, 4, 1);
    EXPECT_EQ(Take(), std::vector<std::string>{"status cleared"});
    // Idle saves nothing until the settings dialog has closed. After the close, two Idle calls
    // give only one save.
    Timers.Idle();
    EXPECT_TRUE(Take().empty());
    Timers.SettingsDialogClosed();
    Timers.Idle();
    Timers.Idle();
    EXPECT_EQ(Take(), std::vector<std::string>{"save settings"});
}

} // namespace

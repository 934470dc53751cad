#pragma once
// The main window's schedules without the window: the one-second tick (start-up mute, answer filter by the
// clock, graph sampling, midnight motor types, daily jobs, toggle checks, the daily system check and
// test-control, the lighting schedule, call reminders, the handset, the edit lock, the automatic threshold
// scan, the status message), the 100-ms tick and the idle work (deferred saving of "Lift.ini", count
// labels). Each tick is given the local time, so tests drive it with a clock of their own. GUI thread only.
#include "mainwindow/timers/timer_actions.h"
#include "platform/clock.h"

#include <array>
#include <cstdint>

class TMainTimers {
public:
    explicit TMainTimers(ITimerActions& actions);

    // The one-second tick at that local time; a tick that comes while one runs (from a modal loop inside
    // it) does nothing.
    void Tick1(TDateTime now);
    void Tick100();
    void Idle();

    // A status message was shown for that many seconds.
    void SetStatusCountdown(int seconds) { StatusCountdown = seconds; }
    // The settings dialog closed with OK: the settings are saved at the next idle moment.
    void SettingsDialogClosed() { SaveSettingsPending = true; }
    // A call was announced by the state handler: the reminder waits its full time again.
    void CallAnnounced() { ReminderCounter = 0; }

    // Run-time state of the schedules.
    bool DailyJobsArmed = false;
    bool SystemCheckArmed = false;
    std::array<bool, 12> TestArmed{};
    std::int32_t ReminderCounter = 0;
    std::int32_t EditLockCounter = 0;
    std::int32_t ToggleCheckCountdown = 0;
    std::int32_t ThresholdScanCounter = 0;
    std::int32_t CountLabelCountdown = 5;
    bool CountLabelsPresent = true;
    std::int32_t StatusCountdown = 0;
    bool SaveSettingsPending = false;
    bool Destroying = false;

    // Ticks that ran.
    int Ticks = 0;

private:
    void DailyJobs(int hour, int minute);
    void ToggleCheck();
    void SystemCheck(int hour, int minute);
    void TestControl(int hour, int minute);
    void Lighting(TDateTime now);
    void CallReminders();
    void EditLock();
    void ThresholdScan();

    ITimerActions& A_;
    bool InTick_ = false;
};

// The lift block reports a lift: lift controller polled, serial lift, or a fault sensor on an input.
bool IsLiftConnected(const TGraphPoint& point);
// The first point with a waiting call in PointList order and its announcement code; null when none.
std::shared_ptr<TGraphPoint> WaitingCall(int& code);

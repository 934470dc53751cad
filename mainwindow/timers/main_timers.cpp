/*
 * Runs the main window's timed work from three entry points: Tick1 once a second, Tick100 every
 * 100 ms and Idle when the event loop is idle. Tick1 decodes the given time once and passes the
 * hour and minute to each schedule step in a fixed order. Every step reads its settings from the
 * shared settings globals and acts only through the ITimerActions object given to the constructor.
 * Clock-driven jobs arm in one minute and fire in the next, so each runs once a day even though
 * the tick sees every minute about sixty times.
 */
#include "mainwindow/timers/main_timers.h"

#include "core/record/device_kinds.h"
#include "core/record/point_bits.h"
#include "core/record/point_list.h"
#include "core/services/main_window_messages.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings.h"

#include <algorithm>

namespace {

// Announcement codes of waiting calls.
constexpr int CallCode = 4;     // "Call"
constexpr int CallMOCode = 19;  // "CallMO"
constexpr int Call2Code = 20;   // "Call2"
constexpr int Call3Code = 21;   // "Call3"
constexpr int CallJrnCode = 29; // "CallJRN"

constexpr int MinutesOfDay = 24 * 60;

// The minute after hour:minute, as minutes of the day: 23:59 is followed by 00:00.
int NextMinute(int hour, int minute) {
    // Example: 23:59 gives (1439 + 1) % 1440 = 0, so a job armed at 23:59 fires at 00:00.
    return (hour * 60 + minute + 1) % MinutesOfDay;
}

} // namespace

bool IsLiftConnected(const TGraphPoint& point) {
    return PointHasLiftState(point.Type, point.Attrib.load(), point.KindArea.JrnAlarm1.load(),
                             point.KindArea.JrnAlarm2.load());
}

// Scans a snapshot, so the list may change during the scan. The scan ends at the first slot that
// no longer holds that point's Id, and points with Sound at 0 are passed over. code is written
// only when a point is returned.
std::shared_ptr<TGraphPoint> WaitingCall(int& code) {
    const std::vector<std::shared_ptr<TGraphPoint>> points = PointList.Snapshot();
    for (std::size_t n = 0; n < points.size(); ++n) {
        const std::shared_ptr<TGraphPoint>& p = points[n];
        if (!PointList.IsValid(n, p->Id))
            break;
        if (p->Sound.load() == 0)
            continue;
        const std::uint32_t state = p->NewState.load();
        const bool call = (state & StateBit::CarCall) != 0;
        switch (p->Type) {
        case KindLiftBlock:
            if (call) {
                code = IsLiftConnected(*p) ? CallCode : CallJrnCode;
                return p;
            }
            if (state & StateBit::MachineRoomCall) {
                code = IsLiftConnected(*p) ? CallMOCode : CallJrnCode;
                return p;
            }
            break;
        case KindVoiceBlock:
            if (call) {
                const std::uint8_t panel = p->KindArea.Podval.load();
                // Podval picks the code: 0 gives Call3, 1 gives Call2, and any other value gives
                // the journal code.
                code = panel == 0 ? Call3Code : panel == 1 ? Call2Code : CallJrnCode;
                return p;
            }
            break;
        case KindManualCallPoint:
        case KindEmergencyBlock:
            if (call) {
                code = CallJrnCode;
                return p;
            }
            break;
        default:
            break;
        }
    }
    return nullptr;
}

TMainTimers::TMainTimers(ITimerActions& actions) : A_(actions) {}

void TMainTimers::Tick1(TDateTime now) {
    // InTick_ blocks a nested tick from a modal loop started inside a step, and Destroying stops
    // ticks while the window is torn down.
    if (InTick_ || Destroying)
        return;
    InTick_ = true;
    const DateTimeParts t = DecodeDateTime(now);
    const int hour = t.Hour, minute = t.Minute;

    if (StartupMuteCounter.load() > 0)
        StartupMuteCounter.fetch_sub(1);
    A_.UserFotoTick();
    if (FilterTime.load()) {
        // If the on and off times are the same minute, the off test runs last and wins.
        if (hour == FilterOnHour.load() && minute == FilterOnMin.load())
            Filter = true;
        if (hour == FilterOffHour.load() && minute == FilterOffMin.load())
            Filter = false;
    }
    A_.GraphTimeTick(now);
    // Every tick in the first four seconds after midnight calls LoadMotors, so it can run up to
    // four times.
    if (hour == 0 && minute == 0 && t.Second < 4)
        A_.LoadMotors();
    DailyJobs(hour, minute);
    ToggleCheck();
    SystemCheck(hour, minute);
    TestControl(hour, minute);
    Lighting(now);
    CallReminders();
    A_.HandsetTick();
    EditLock();
    ThresholdScan();
    if (CountLabelCountdown > 0)
        --CountLabelCountdown;
    if (StatusCountdown > 0 && --StatusCountdown == 0)
        A_.ClearStatusMessage();
    ++Ticks;
    InTick_ = false;
}

void TMainTimers::DailyJobs(int hour, int minute) {
    if (hour != 3)
        return;
    // The jobs are armed at 03:01 and fire at 03:02. A program started during 03:02 skips them
    // until the next day.
    if (minute == 1) {
        DailyJobsArmed = true;
    } else if (minute == 2 && DailyJobsArmed) {
        DailyJobsArmed = false;
        if (DeleteAudio.load())
            A_.PostMainCommand(0, MC_DELETE_OLD_AUDIO);
        if (TumblerToFile.load())
            A_.PostMainCommand(0, MC_UB_CHECK);
        if (DayReportFile.load())
            A_.PostMainCommand(0, MC_FULL_STATE_REPORT);
        A_.TrimAndSaveAlarmLists();
        A_.SaveSettingsFile();
    }
}

void TMainTimers::ToggleCheck() {
    if (!CheckTumbler.load())
        return;
    if (ToggleCheckCountdown > 0) {
        --ToggleCheckCountdown;
        return;
    }
    // While the commissioning window is open, the check is put off by 120 ticks instead of the
    // full period.
    if (A_.CommissioningWindowOpen()) {
        ToggleCheckCountdown = 120;
        return;
    }
    A_.PostMainCommand(1, MC_UB_CHECK);
    // A period below 120 seconds is replaced by 600 and written back to the setting before it
    // becomes the next countdown.
    if (TumblerTime.load() < 120)
        TumblerTime = 600;
    ToggleCheckCountdown = TumblerTime.load();
}

void TMainTimers::SystemCheck(int hour, int minute) {
    if (!NeedAutoCheck.load())
        return;
    const int at = StartHour.load() * 60 + StartMin.load();
    // The check is posted once, during the minute after the configured one, and only if that
    // configured minute was seen.
    const int fire = NextMinute(StartHour.load(), StartMin.load());
    const int nowMinute = hour * 60 + minute;
    if (nowMinute == at) {
        SystemCheckArmed = true;
    } else if (nowMinute == fire && SystemCheckArmed) {
        SystemCheckArmed = false;
        A_.PostMainCommand(0, MC_SYSTEM_CHECK);
    }
}

void TMainTimers::TestControl(int hour, int minute) {
    if (!NeedAutoTest.load())
        return;
    const int nowMinute = hour * 60 + minute;
    for (std::size_t n = 0; n < AutoTestTimes.size(); ++n) {
        const TAutoTestTime& entry = AutoTestTimes[n];
        // An entry of 00:00 counts as unused and is never armed.
        if (entry.Hour == 0 && entry.Min == 0)
            continue;
        if (nowMinute == entry.Hour * 60 + entry.Min) {
            TestArmed[n] = true;
        } else if (nowMinute == NextMinute(entry.Hour, entry.Min) && TestArmed[n]) {
            TestArmed[n] = false;
            A_.PostMainCommand(0, MC_AUTO_TEST);
        }
    }
}

void TMainTimers::Lighting(TDateTime now) {
    if (!SvetOnOff.load())
        return;
    // The lighting step reads the date and time again.
    (void)now;
    const DateTimeParts t = DecodeDateTime(Now());
    if (t.Month < 1 || t.Month > 12)
        return;
    const TLightingTime& month = LightingSchedule[static_cast<std::size_t>(t.Month - 1)];
    // The match is by hour and minute only, so each tick during the on or off minute posts the
    // command again.
    if (t.Hour == month.HourOn && t.Minute == month.MinOn)
        A_.PostMainCommand(0, MC_LIGHTS_ON);
    else if (t.Hour == month.HourOff && t.Minute == month.MinOff)
        A_.PostMainCommand(0, MC_LIGHTS_OFF);
}

void TMainTimers::CallReminders() {
    if (RepeatCall.load() <= 10)
        return;
    ++ReminderCounter;
    // While a talk or voice window is up, the counter keeps restarting and no reminder is made.
    // Example: with RepeatCall 30 and no window, the search runs on the 31st tick after the last
    // reset.
    if (A_.TalkWindowOpen() || A_.VoiceWindowVisible())
        ReminderCounter = 0;
    if (ReminderCounter <= RepeatCall.load())
        return;
    int code = 0;
    const std::shared_ptr<TGraphPoint> waiting = WaitingCall(code);
    if (waiting && SoundCall.load())
        A_.AnnounceEvent(waiting, code);
    // After every search, found or not, the counter restarts and the indicator is updated. Only a
    // found call wakes the screen saver.
    ReminderCounter = 0;
    A_.SetCallIndicator(waiting != nullptr);
    if (waiting)
        A_.WakeFromScreenSaver(1);
}

void TMainTimers::EditLock() {
    if (!AutoBlock.load())
        return;
    // On the 901st tick since the counter was last zeroed, every map edit mode is switched off and
    // counting starts over.
    if (++EditLockCounter <= 900)
        return;
    MapMove = false;
    MapAdd = false;
    MapDelete = false;
    MapEditPoint = false;
    MapPuskoNal = false;
    MapCopy = false;
    EditLockCounter = 0;
}

void TMainTimers::ThresholdScan() {
    if (!Avtoporog.load() || A_.ThresholdScanWindowOpen())
        return;
    // The counter advances only while the scan window is closed.
    if (++ThresholdScanCounter > AvtoporogPeriod.load()) {
        ThresholdScanCounter = 0;
        A_.AutoThresholdScan();
    }
}

void TMainTimers::Tick100() {
    if (Destroying)
        return;
    A_.ServeRemoteClients();
    A_.ExecuteNorvekCommand();
    A_.AnimatePluginObjects();
    A_.HoverHintTick();
}

void TMainTimers::Idle() {
    A_.EnableMenus();
    if (SaveSettingsPending) {
        SaveSettingsPending = false;
        A_.SaveSettings();
    }
    // Refreshes the count labels at most once every 10 Tick1 ticks. Once RefreshCountLabels
    // reports none, CountLabelsPresent stays false and refreshing stops.
    if (CountLabelsPresent && CountLabelCountdown == 0) {
        CountLabelCountdown = 10;
        CountLabelsPresent = A_.RefreshCountLabels();
    }
}

#pragma once
// The one place that brings the workstation up and takes it down, in a fixed order: logs, journals, lists,
// settings, widgets, the monitoring link, plug-ins, polling threads, the start map, sound and SMS, alarm
// lists, telephony, servers and the database writer; then the same in reverse. Every thread is stopped and
// joined before what it uses is freed. Warnings found on the way are kept for the window to show once it
// is up. Non-visual: the window's own parts come through ILiftMainSteps.
#include "core/services/main_window_messages.h"
#include "core/settings/settings.h"
#include "mainwindow/startup/lift_main_steps.h"
#include "mainwindow/startup/seam_services.h"
#include "mainwindow/startup/system_services.h"
#include "platform/clock.h"
#include "platform/window_messages.h"

#include <cstdint>
#include <string>
#include <vector>

class NzMainWindow;
class SmsMainWindow;

// Every service start-up and shut-down call, the real ones and the stand-ins by default.
struct TStartupServices {
    IProgramDataService* ProgramData = &RealProgramDataService();
    IJournalService* Journals = &RealJournalService();
    IPollingService* Polling = &RealPollingService();
    IMonitoringLinkService* MonitoringLink = &RealMonitoringLinkService();
    ISmsService* Sms = &RealSmsService();
    ISoundService* Sound = &RealSoundService();
    ITelephonyService* Telephony = &TelephonyServiceStandIn();
    IVideoService* Video = &RealVideoService();
    IRemoteServerService* RemoteServer = &RemoteServerServiceStandIn();
    IAlarmDatabaseService* AlarmDatabase = &RealAlarmDatabaseService();
};

// The warning shown when the audio inputs are not set up.
inline constexpr const char* AudioInputsWarning =
    "Не выполнена настройка аудиовходов...\nВыполните настройку, выбрав в основном меню\n"
    "/Настройка/Параметры программы/Звук/Микшер...";

// The lighting command at start for the time of day (minutes since midnight) and the month's schedule:
// lights on before the off time or after the on time, both strict.
LPARAM LightingCommandAt(int minuteOfDay, const TLightingTime& schedule);

// Whether a start map file is a single page: its extension is ".lmp" in any case.
bool IsMapPageFile(const std::string& fileName);

class TLiftMainLifecycle {
public:
    TLiftMainLifecycle(ILiftMainSteps& window, NzMainWindow& nzWindow, SmsMainWindow& smsWindow,
                       TStartupServices services = {});

    // What the window's constructor does: start-up mute, start time, program folder, "Lift.ini".
    void Construct();
    // The creation handler: the whole start-up, up to and including the database writer. A step that throws
    // has the threads started before it stopped again; the failure goes on to the caller.
    void Start();
    // The close handler's part before destruction: the settings into "Lift.ini".
    void SaveSettingsOnClose();
    // The destruction handler: the whole shut-down, the general log last. Nothing when not started.
    void Stop();

    bool Started() const { return Started_; }
    // Warnings found during start-up, in order, for the window to show once it is up; taken once.
    std::vector<std::string> TakeWarnings();

    // The map file the alarm lists belong to: the map opened or saved under a new name during the run, else
    // the start map when it was loaded, empty otherwise. The lists are saved under this name at shut-down
    // even when the file moved during the run.
    std::string AlarmListBase() const;
    // The map was saved under that name: its alarm lists are saved under it from now on.
    void MoveAlarmLists(const std::string& mapFileName);
    // Another map is about to replace this one: its lists are saved under its name first.
    void SaveAlarmListsOfMap();
    // That map replaced the one before: its own lists are loaded and saved under its name.
    void LoadAlarmListsOfMap(const std::string& mapFileName);

    TDateTime ProgramStartTime = 0;
    std::int32_t TumblerCheckCountdown = 0;
    bool CountLabelsDirty = false;
    std::int32_t CountLabelsDelay = 0;

private:
    void StartSteps();
    void CheckAudioInputs();
    void LoadStartMap();
    void PostLightingAtStart();
    void StopThreads();

    ILiftMainSteps& Window_;
    NzMainWindow& NzWindow_;
    SmsMainWindow& SmsWindow_;
    TStartupServices S_;
    bool Started_ = false;
    std::string AlarmListBase_;
    std::string StartMapName_; // [Map] FileName at start
    std::vector<std::string> Warnings_;
};

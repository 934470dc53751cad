/*
 * Runs the workstation's start-up and shut-down as one ordered sequence over the window's own
 * steps and the services in TStartupServices, reading and setting settings globals along the way.
 * Construct comes first. Start marks the lifecycle started only when every step has returned. Stop
 * takes things down in reverse order, and only after a successful Start. The map in use decides
 * where the alarm lists are loaded and saved: AlarmListBase_ holds the loaded start map, and a
 * different current FileName overrides it.
 */
#include "mainwindow/startup/lift_main_lifecycle.h"

#include "core/files/serial_log.h"
#include "core/ini/fast_ini_file.h"
#include "core/services/main_window_services.h"
#include "core/settings/settings_table.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

constexpr std::int32_t StartupMuteSeconds = 30;
constexpr std::int16_t MaxRemoteClients = 20;
constexpr int ProgramStartEvent = 12;
constexpr int ProgramStopEvent = 13;

void Log(const std::string& text) {
    if (SerialLog)
        SerialLog->Write(text);
}

bool StartMapExists(const std::string& fileName) {
    return !fileName.empty() && FileExists(MakeProgramPath(fileName));
}

} // namespace

LPARAM LightingCommandAt(int minuteOfDay, const TLightingTime& schedule) {
    // Times are in minutes since midnight. Example with on at 18:00 (1080) and off at 07:00 (420):
    // 06:30 (390) and 19:00 (1140) give lights on, while 12:00 and the exact times 07:00 and 18:00
    // give lights off.
    const int on = schedule.HourOn * 60 + schedule.MinOn;
    const int off = schedule.HourOff * 60 + schedule.MinOff;
    return minuteOfDay < off || minuteOfDay > on ? MC_LIGHTS_ON : MC_LIGHTS_OFF;
}

bool IsMapPageFile(const std::string& fileName) {
    // Only the last extension counts, lower-cased: "MAP.LMP" matches, while "map.lmp.bak" and a
    // name without an extension do not.
    std::string extension = std::filesystem::path(fileName).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".lmp";
}

TLiftMainLifecycle::TLiftMainLifecycle(ILiftMainSteps& window, NzMainWindow& nzWindow,
                                       SmsMainWindow& smsWindow, TStartupServices services)
    : Window_(window), NzWindow_(nzWindow), SmsWindow_(smsWindow), S_(services) {}

void TLiftMainLifecycle::Construct() {
    StartupMuteCounter = StartupMuteSeconds;
    ProgramStartTime = Now();
    (void)ProgramFolder(); // fixed now: the current folder at start
    S_.ProgramData->OpenSettingsFile();
}

void TLiftMainLifecycle::Start() {
    try {
        StartSteps();
    } catch (...) {
        // A step failed half-way: what runs already would outlive the window that the caller now frees.
        StopThreads();
        S_.Telephony->Stop();
        throw;
    }
    // This is set only after every step has returned, so after a failed start Stop does nothing.
    Started_ = true;
}

void TLiftMainLifecycle::StartSteps() {
    Window_.SetHintFont();
    S_.Journals->OpenGeneralLog();
    Window_.LoadNosoundPicture();
    Window_.CreateLinkLines();
    S_.Journals->OpenJournals();
    Window_.CreateCallQueue();
    Window_.CreateLists();
    Window_.AddFirstPage();
    Window_.RestorePlacement();
    Window_.ApplyFontAndPen();
    S_.Sms->LoadAbonents();
    S_.ProgramData->LoadSettings();
    S_.AlarmDatabase->LoadDatabaseSettings();
    // The loaded remote-client limit is capped at 20; for example, 35 becomes 20.
    if (MaxClients.load() > MaxRemoteClients)
        MaxClients = MaxRemoteClients;
    S_.AlarmDatabase->LoadStatVarAddresses();
    if (CheckTumbler.load())
        TumblerCheckCountdown = 60;
    Window_.CreateClock();
    Window_.CreateCallIndicator();
    Window_.Refresh();
    S_.ProgramData->CountSigTypes();
    S_.MonitoringLink->LoadSetup();
    if (NorvekEnable.load())
        S_.MonitoringLink->Start(NzWindow_);
    S_.ProgramData->LoadPlugins();
    S_.Polling->CreateChannels();
    S_.Polling->SetGatewayTimeout(CmvTimeOut.load());
    Window_.LayoutChannelLampPanel();
    S_.Sound->PrepareSoundDevices();
    CheckAudioInputs();
    // The map loads after the plug-ins, the polling channels and the sound devices exist. It sets
    // AlarmListBase_, which decides whether the alarm lists are loaded further down.
    LoadStartMap();
    if (LogInOut.load())
        S_.Journals->AddSystemEvent(ProgramStartEvent);
    S_.Journals->SetJournalLimits(LogMax.load());
    S_.Sound->StartSoundThread();
    if (SmsEnable.load())
        S_.Sms->Start(SmsWindow_);
    if (ShowLogLast.load())
        Window_.OpenOperationalJournal();
    S_.ProgramData->MakeWorkingFolders();
    Window_.SetHintPauses();
    Window_.LoadMotors();
    if (RestoreMixer.load())
        S_.Sound->ApplyDefaultMixerProfile();
    if (!AlarmListBase_.empty())
        S_.Journals->LoadAlarmLists(AlarmListBase_);
    // Polling starts only now, with the map and the alarm lists in place.
    S_.Polling->ResumeAll();
    Window_.CreateHintWindow();
    if (UseIpTel.load())
        S_.Telephony->Start(UseTVPSP5.load());
    PostLightingAtStart();
    S_.ProgramData->LoadTkResults();
    Window_.CreateCounters();
    CountLabelsDirty = true;
    CountLabelsDelay = 5;
    S_.Video->LoadServers();
    if (Enabled.load())
        S_.RemoteServer->Start();
    Window_.PostMainCommand(0, MC_START_VIDEO);
    // EnablePostgres is read at this point. Without a settings file the writer is stopped rather
    // than started.
    const bool database = MainSettingsFile && MainSettingsFile->ReadBool("Database", "EnablePostgres", false);
    if (database)
        S_.AlarmDatabase->StartWriter(false);
    else
        S_.AlarmDatabase->StopWriter();
}

void TLiftMainLifecycle::CheckAudioInputs() {
    // When MicRecMix is -1, automatic setup is tried first and the value is read again. The
    // warning is queued if it is still -1, or, when serial lines exist, if the mixer inputs cannot
    // be selected.
    if (MicRecMix.load() == -1)
        S_.Sound->AutoSetupMixer();
    bool warn = MicRecMix.load() == -1;
    if (!warn && S_.Polling->SerialLineCount() > 0)
        warn = !S_.Sound->MixerInputsSelectable();
    if (warn)
        Warnings_.push_back(AudioInputsWarning);
}

void TLiftMainLifecycle::LoadStartMap() {
    // A map that cannot be loaded this time keeps its name in the settings: the next start tries again.
    const std::string fileName = FileName;
    // The start name is recorded even when the file is missing, so AlarmListBase can later tell
    // whether FileName changed during the run.
    StartMapName_ = fileName;
    // Cleared first, so a missing or failed map leaves no base: no lists load at start, and none
    // are saved at shut-down unless another map is opened later.
    AlarmListBase_.clear();
    if (!StartMapExists(fileName)) {
        if (!fileName.empty())
            Log("Start map not found: " + fileName);
        return;
    }
    const bool loaded =
        IsMapPageFile(fileName) ? Window_.LoadStartMapPage(fileName) : Window_.LoadMapSet(fileName);
    if (loaded)
        AlarmListBase_ = MakeProgramPath(fileName);
    else
        Log("Start map could not be loaded: " + fileName);
}

void TLiftMainLifecycle::MoveAlarmLists(const std::string& mapFileName) {
    AlarmListBase_ = MakeProgramPath(mapFileName);
}

void TLiftMainLifecycle::SaveAlarmListsOfMap() {
    const std::string base = AlarmListBase();
    // Uses AlarmListBase(), so a map renamed during the run is saved under its new name. Nothing
    // is saved without a map in use.
    if (!base.empty() && !S_.Journals->SaveAlarmLists(base))
        Log("Alarm lists could not be saved: " + base);
}

void TLiftMainLifecycle::LoadAlarmListsOfMap(const std::string& mapFileName) {
    MoveAlarmLists(mapFileName);
    S_.Journals->LoadAlarmLists(AlarmListBase_);
}

void TLiftMainLifecycle::PostLightingAtStart() {
    if (!QemOnStart.load() || !SvetOnOff.load())
        return;
    const DateTimeParts now = NowParts();
    // The month is clamped to 1..12 before indexing LightingSchedule from 0, so a month of 0 uses
    // the first entry.
    const TLightingTime& schedule =
        LightingSchedule[static_cast<std::size_t>(std::clamp(now.Month, 1, 12) - 1)];
    Window_.PostMainCommand(0, LightingCommandAt(now.Hour * 60 + now.Minute, schedule));
}

void TLiftMainLifecycle::SaveSettingsOnClose() {
    if (MainSettingsFile)
        SaveSettings(*MainSettingsFile);
}

void TLiftMainLifecycle::StopThreads() {
    S_.Polling->StopAll();
    S_.Polling->StopPingThread();
    // Joined, not only asked to end: they use the records, queues and journals freed below.
    S_.Sound->StopSoundThread();
    S_.Sms->Stop();
    S_.MonitoringLink->Stop();
    S_.AlarmDatabase->StopWriter();
    S_.RemoteServer->Stop();
}

void TLiftMainLifecycle::Stop() {
    if (!Started_)
        return;
    Started_ = false;
    Window_.StopTimers();
    Window_.FreeVoiceWindow();
    // Without a map in use the test-control results of its objects were never read: writing the empty
    // list would erase them for the next start.
    const std::string mapInUse = AlarmListBase();
    if (!mapInUse.empty())
        S_.ProgramData->SaveTkResults();
    S_.AlarmDatabase->SaveStatVarAddresses();
    StopThreads();
    // The devices are freed only after StopThreads has stopped the sound thread.
    S_.Sound->FreeSoundDevices();
    if (LogInOut.load())
        S_.Journals->AddSystemEvent(ProgramStopEvent);
    // The lists are saved after every thread has stopped and before the objects and pages are
    // freed, under the base read once above.
    if (!mapInUse.empty() && !S_.Journals->SaveAlarmLists(mapInUse))
        Log("Alarm lists could not be saved: " + mapInUse);
    Window_.FreeGraphsAndTexts();
    Window_.FreeObjects();
    Window_.FreeThresholdQueueAndSelection();
    Window_.FreePluginObjects();
    Window_.FreePages();
    Window_.ClearLinkLines();
    Window_.FreeCallQueue();
    S_.Telephony->Stop();
    Window_.FreeProgramWindow();
    S_.Video->SaveServers();
    S_.ProgramData->CloseSettingsFile();
    S_.Journals->CloseGeneralLog();
}

std::string TLiftMainLifecycle::AlarmListBase() const {
    // A map that was opened or saved under another name is the one in use.
    const std::string current = FileName;
    // Example: if the start map "a.lmp" loaded and FileName later reads "b.lmp", this gives
    // b.lmp's program path. With FileName unchanged or empty, the stored base is returned, which
    // is empty when the start map failed.
    if (!current.empty() && current != StartMapName_)
        return MakeProgramPath(current);
    return AlarmListBase_;
}

std::vector<std::string> TLiftMainLifecycle::TakeWarnings() {
    std::vector<std::string> warnings;
    // The swap hands over the list and leaves Warnings_ empty, so a second call returns nothing.
    warnings.swap(Warnings_);
    return warnings;
}

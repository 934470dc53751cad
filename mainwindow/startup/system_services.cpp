/*
 * Implements the start-up service interfaces over the subsystems' global objects and functions:
 * each class turns one interface into calls on globals such as SerialLog, MainJournal, Threads,
 * NzSetup and AcmDialog. The classes keep no members of their own, so all state lives in those
 * globals. Some video and sound methods pass straight through to VideoServiceStandIn() and
 * SoundServiceStandIn(). Each Real...Service() function hands out one function-local static
 * instance of its class. Shut-down order matters where threads share data: Polling::StopAll
 * returns only after the threads have ended.
 */
#include "mainwindow/startup/system_services.h"

#include "audio/acm_dialog.h"
#include "audio/alsa_wave_backend.h"
#include "audio/windows/form_format_chooser.h"
#include "core/files/serial_log.h"
#include "core/plugins/plugins.h"
#include "core/record/signal_names.h"
#include "core/services/unavailable_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_table.h"
#include "devices/ping/ping_thread.h"
#include "devices/polling/threads_registry.h"
#include "devicestate/tk_levels.h"
#include "journal/alarm.h"
#include "journal/alarms.h"
#include "journal/database/alarm_db_thread.h"
#include "journal/database/db_settings.h"
#include "journal/journal.h"
#include "journal/journal_record.h"
#include "mainwindow/settings/video_server_list.h"
#include "platform/file_replace.h"
#include "platform/program_path.h"
#include "remote/abonents.h"
#include "remote/monitoring/nz_link.h"
#include "remote/monitoring/nz_setup.h"
#include "remote/sms/sms_thread.h"

#include <memory>

namespace {

class ProgramData final : public IProgramDataService {
public:
    void OpenSettingsFile() override { OpenMainSettingsFile(); }
    void LoadSettings() override { ::LoadSettings(); }
    void CloseSettingsFile() override { CloseMainSettingsFile(); }
    void CountSigTypes() override { ::CountSigTypes(); }
    int LoadPlugins() override { return LoadProgramPlugins(); }
    void MakeWorkingFolders() override {
        // Each fixed name is appended to ProgramFolder() and created there; the list matches the
        // one named in the interface.
        for (const char* folder : {"Wave", "LCF", "Archiv", "Temperature", "Debug", "Документы"})
            ForceDirectories(ProgramFolder() + folder);
    }
    void LoadTkResults() override { ::LoadTkResults(); }
    bool SaveTkResults() override { return ::SaveTkResults(); }
};

class Journals final : public IJournalService {
public:
    void OpenGeneralLog() override {
        // A second call keeps the log already open, so only the first call creates and opens
        // "Kavlo.log".
        if (!SerialLog) {
            SerialLog = new SERIAL_LOG("Kavlo.log");
            SerialLog->Open();
        }
    }
    void CloseGeneralLog() override {
        // Deleting a null pointer does nothing, so closing twice is allowed; resetting to nullptr
        // lets OpenGeneralLog make a fresh log later.
        delete SerialLog;
        SerialLog = nullptr;
    }
    void OpenJournals() override {
        MainJournal.Open(ProgramFolder() + "Lift.jur");
        TemperatureJournal.Open(ProgramFolder() + "Temp.jur");
    }
    void SetJournalLimits(int records) override {
        // Both journals always get the same record limit.
        MainJournal.Limit = records;
        TemperatureJournal.Limit = records;
    }
    bool AddSystemEvent(int kind) override {
        JOURNALREC record;
        // The null pointer is cast so the TGraphPoint overload is chosen; the record belongs to no
        // object and only gets the fixed system-event name.
        record.InitFromPoint(static_cast<const TGraphPoint*>(nullptr));
        record.SetName("Системное событие");
        return MainJournal.Add(record, kind, nullptr);
    }
    void LoadAlarmLists(const std::string& base) override {
        // Each register is loaded and then trimmed: the lift register by AlarmDays, the security
        // register by OhranaAlarmDays, both read atomically at the time of the call.
        LiftAlarmList.Load(AlarmListFileName(base, ".alr"));
        LiftAlarmList.DeleteOlderThan(AlarmDays.load());
        SecurityAlarmList.LoadSecurity(AlarmListFileName(base, ".ohr"));
        SecurityAlarmList.DeleteOlderThan(OhranaAlarmDays.load());
    }
    bool SaveAlarmLists(const std::string& base) override {
        // Both saves run before the results are combined; a direct "a && b" would skip the
        // security save after a failed lift save.
        const bool lifts = LiftAlarmList.Save(AlarmListFileName(base, ".alr"));
        const bool security = SecurityAlarmList.Save(AlarmListFileName(base, ".ohr"));
        return lifts && security;
    }
};

class Polling final : public IPollingService {
public:
    void CreateChannels() override { Threads.CreateChannels(); }
    void SetGatewayTimeout(int ms) override { Threads.SetGatewayTimeout(ms); }
    void ResumeAll() override { Threads.ResumeAll(); }
    bool PauseAll() override { return Threads.PauseAll(); }
    void ReleaseAll() override { Threads.ReleaseAll(); }
    // Stopped and joined: the threads use the records and journals freed after this.
    void StopAll() override {
        // Stop is requested first and then awaited, so on return no polling thread still touches
        // the records or journals.
        Threads.StopAll();
        Threads.WaitForStopped();
    }
    void RestartChannels() override { ::RestartChannels(); }
    void StartPingThread() override { ::StartPingThread(); }
    void StopPingThread() override { ::StopPingThread(); }
    int LineCount() const override { return Threads.Count(); }
    // SerialLines is atomic and read with load(), so this count may be asked while the threads
    // run.
    int SerialLineCount() const override { return Threads.SerialLines.load(); }
};

class MonitoringLink final : public IMonitoringLinkService {
public:
    void LoadSetup() override { NzSetup.Load(); }
    bool Start(NzMainWindow& mainWindow) override {
        // The link keeps the window shared; the window outlives the link (Stop comes first).
        return StartNorvekLink(NzSetup, std::shared_ptr<NzMainWindow>(&mainWindow, [](NzMainWindow*) {})) !=
               nullptr;
    }
    void Stop() override { StopNorvekLink(); }
};

class Sms final : public ISmsService {
public:
    void LoadAbonents() override { ::LoadAbonents(); }
    bool Start(SmsMainWindow& mainWindow) override {
        // StartSmsThread gives no result, so success is judged by the global SmsSenderThread
        // having been set.
        StartSmsThread(&mainWindow);
        return SmsSenderThread != nullptr;
    }
    void Stop() override { StopSmsThread(); }
};

class AlarmDatabase final : public IAlarmDatabaseService {
public:
    bool LoadDatabaseSettings() override {
        ::LoadDatabaseSettings();
        return true;
    }
    // Both statistics methods only log the missing service and return false.
    bool LoadStatVarAddresses() override { return StatisticsUnavailable(); }
    bool SaveStatVarAddresses() override { return StatisticsUnavailable(); }
    bool StartWriter(bool sendOld) override {
        // As with the SMS thread, the writer counts as started when the global AlarmDbThread is
        // set afterwards.
        StartAlarmsDbThread(sendOld);
        return AlarmDbThread != nullptr;
    }
    void StopWriter() override { StopAlarmsDbThread(); }

private:
    static bool StatisticsUnavailable() {
        ReportServiceUnavailable("Statistics addresses");
        return false;
    }
};

class Video final : public IVideoService {
public:
    // A missing file leaves the list empty.
    bool LoadServers() override {
        // The load result is not checked, so this returns true even when the file is missing.
        VideoServers.Load(ProgramFolder() + VideoServersFile);
        return true;
    }
    bool SaveServers() override { return VideoServers.Save(ProgramFolder() + VideoServersFile); }
    int FindServerByTag(const std::string& tag) override {
        // Server lookup, reading and the camera windows are passed straight to
        // VideoServiceStandIn().
        return VideoServiceStandIn().FindServerByTag(tag);
    }
    bool GetServer(int index, VideoServerInfo& server) override {
        return VideoServiceStandIn().GetServer(index, server);
    }
    bool OpenCameraWindow(const CameraWindowRequest& request) override {
        return VideoServiceStandIn().OpenCameraWindow(request);
    }
    void CloseTripWindow() override { VideoServiceStandIn().CloseTripWindow(); }
};

class Sound final : public ISoundService {
public:
    bool AutoSetupMixer() override { return SoundServiceStandIn().AutoSetupMixer(); }
    bool MixerInputsSelectable() override { return SoundServiceStandIn().MixerInputsSelectable(); }
    bool ApplyDefaultMixerProfile() override { return SoundServiceStandIn().ApplyDefaultMixerProfile(); }
    void PrepareSoundDevices() override {
        // The dialog is made only once; repeated calls keep the existing one and just install the
        // chooser and device settings again.
        if (!AcmDialog)
            AcmDialog = std::make_unique<ACMDIALOG>();
        InstallAcmFormatChooser();
        UseAudioDeviceSettings();
    }
    void FreeSoundDevices() override {
        // Undoes PrepareSoundDevices in reverse order: the chooser is cleared before the dialog is
        // freed, and a later PrepareSoundDevices makes a new dialog.
        SetAcmFormatChooser(nullptr);
        AcmDialog.reset();
    }
    bool StartSoundThread() override { return SoundServiceStandIn().StartSoundThread(); }
    void StopSoundThread() override { SoundServiceStandIn().StopSoundThread(); }
};

} // namespace

// Every Real...Service function returns a function-local static, built on the first call
// (initialisation is thread-safe in C++11) and destroyed at program exit, so callers may keep the
// reference.
IAlarmDatabaseService& RealAlarmDatabaseService() {
    static AlarmDatabase service;
    return service;
}

IVideoService& RealVideoService() {
    static Video service;
    return service;
}

ISoundService& RealSoundService() {
    static Sound service;
    return service;
}

IProgramDataService& RealProgramDataService() {
    static ProgramData service;
    return service;
}

IJournalService& RealJournalService() {
    static Journals service;
    return service;
}

IPollingService& RealPollingService() {
    static Polling service;
    return service;
}

IMonitoringLinkService& RealMonitoringLinkService() {
    static MonitoringLink service;
    return service;
}

ISmsService& RealSmsService() {
    static Sms service;
    return service;
}

/*
 * Test doubles for the main window's start-up and shutdown. RecordingSteps stands in for the
 * window's own steps, and RecordingServices for every service in TStartupServices. Each double
 * appends one string per call to a single CallLog that it holds by reference, so a test reads the
 * order of window steps and service calls in one place. All() fills a TStartupServices with this
 * object for the interfaces it implements itself and with its nested recorders for the monitoring
 * link, SMS, telephony and remote server. The log must outlive every double, because they keep
 * only references to it.
 */
#pragma once
// Start-up seams that write every call into one shared log, so a test sees the order of the whole
// sequence: the window's own steps and every service.
#include "mainwindow/startup/lift_main_lifecycle.h"
#include "remote/monitoring/nz_main_window.h"
#include "remote/sms/sms_main_window.h"

#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

// Each override logs its own name. Calls with arguments log the name followed by the values, so
// PostMainCommand(5, 2) logs "PostMainCommand 5 2".
class RecordingSteps : public ILiftMainSteps {
public:
    explicit RecordingSteps(CallLog& log) : Log(log) {}
    void SetHintFont() override { Log.push_back("SetHintFont"); }
    void LoadNosoundPicture() override { Log.push_back("LoadNosoundPicture"); }
    void CreateLinkLines() override { Log.push_back("CreateLinkLines"); }
    void CreateCallQueue() override { Log.push_back("CreateCallQueue"); }
    void CreateLists() override { Log.push_back("CreateLists"); }
    void AddFirstPage() override { Log.push_back("AddFirstPage"); }
    void RestorePlacement() override { Log.push_back("RestorePlacement"); }
    void ApplyFontAndPen() override { Log.push_back("ApplyFontAndPen"); }
    void CreateClock() override { Log.push_back("CreateClock"); }
    void CreateCallIndicator() override { Log.push_back("CreateCallIndicator"); }
    void Refresh() override { Log.push_back("Refresh"); }
    void LayoutChannelLampPanel() override { Log.push_back("LayoutChannelLampPanel"); }
    // Both map loads return MapLoads, so setting it to false makes both of them fail together.
    bool LoadStartMapPage(const std::string& fileName) override {
        Log.push_back("LoadStartMapPage " + fileName);
        return MapLoads;
    }
    bool LoadMapSet(const std::string& fileName) override {
        Log.push_back("LoadMapSet " + fileName);
        return MapLoads;
    }
    void OpenOperationalJournal() override { Log.push_back("OpenOperationalJournal"); }
    void SetHintPauses() override { Log.push_back("SetHintPauses"); }
    void LoadMotors() override { Log.push_back("LoadMotors"); }
    void CreateHintWindow() override { Log.push_back("CreateHintWindow"); }
    void CreateCounters() override { Log.push_back("CreateCounters"); }
    bool PostMainCommand(WPARAM argument, LPARAM code) override {
        Log.push_back("PostMainCommand " + std::to_string(argument) + " " + std::to_string(code));
        return true;
    }
    void StopTimers() override { Log.push_back("StopTimers"); }
    void FreeVoiceWindow() override { Log.push_back("FreeVoiceWindow"); }
    void FreeGraphsAndTexts() override { Log.push_back("FreeGraphsAndTexts"); }
    void FreeObjects() override { Log.push_back("FreeObjects"); }
    void FreeThresholdQueueAndSelection() override { Log.push_back("FreeThresholdQueueAndSelection"); }
    void FreePluginObjects() override { Log.push_back("FreePluginObjects"); }
    void FreePages() override { Log.push_back("FreePages"); }
    void ClearLinkLines() override { Log.push_back("ClearLinkLines"); }
    void FreeCallQueue() override { Log.push_back("FreeCallQueue"); }
    void FreeProgramWindow() override { Log.push_back("FreeProgramWindow"); }

    CallLog& Log;
    bool MapLoads = true;
};

class RecordingServices : public IProgramDataService,
                          public IJournalService,
                          public IPollingService,
                          public ISoundService,
                          public IVideoService,
                          public IAlarmDatabaseService {
public:
    // Every nested recorder gets the same log, so their entries interleave with the outer object's
    // entries in call order.
    explicit RecordingServices(CallLog& log) : Log(log), Norvek(log), Sms(log), Telephony(log), Server(log) {}

    // Its entries carry a "Norvek." prefix so that they differ from the other recorders' Start and
    // Stop entries. The SMS recorder's LoadAbonents is logged without a prefix.
    struct NorvekRecorder : IMonitoringLinkService {
        explicit NorvekRecorder(CallLog& log) : Log(log) {}
        void LoadSetup() override { Log.push_back("Norvek.LoadSetup"); }
        bool Start(NzMainWindow&) override {
            Log.push_back("Norvek.Start");
            return true;
        }
        void Stop() override { Log.push_back("Norvek.Stop"); }
        CallLog& Log;
    };
    struct SmsRecorder : ISmsService {
        explicit SmsRecorder(CallLog& log) : Log(log) {}
        void LoadAbonents() override { Log.push_back("LoadAbonents"); }
        bool Start(SmsMainWindow&) override {
            Log.push_back("Sms.Start");
            return true;
        }
        void Stop() override { Log.push_back("Sms.Stop"); }
        CallLog& Log;
    };
    struct TelephonyRecorder : ITelephonyService {
        explicit TelephonyRecorder(CallLog& log) : Log(log) {}
        bool Start(bool handset) override {
            Log.push_back(std::string("Telephony.Start ") + (handset ? "1" : "0"));
            return true;
        }
        void Stop() override { Log.push_back("Telephony.Stop"); }
        CallLog& Log;
    };
    // Start and Stop set Runs, so Running reports what the last logged Start or Stop left.
    struct ServerRecorder : IRemoteServerService {
        explicit ServerRecorder(CallLog& log) : Log(log) {}
        bool Start() override {
            Log.push_back("RemoteServer.Start");
            Runs = true;
            return true;
        }
        void Stop() override {
            Log.push_back("RemoteServer.Stop");
            Runs = false;
        }
        bool Running() override { return Runs; }
        bool Runs = false;
        CallLog& Log;
    };

    // The pointers point into this object and its recorders, so the returned set must not be used
    // after they are gone.
    TStartupServices All() {
        TStartupServices s;
        s.ProgramData = this;
        s.Journals = this;
        s.Polling = this;
        s.MonitoringLink = &Norvek;
        s.Sms = &Sms;
        s.Sound = this;
        s.Telephony = &Telephony;
        s.Video = this;
        s.RemoteServer = &Server;
        s.AlarmDatabase = this;
        return s;
    }

    // Program data.
    void OpenSettingsFile() override { Log.push_back("OpenSettingsFile"); }
    void LoadSettings() override { Log.push_back("LoadSettings"); }
    void CloseSettingsFile() override { Log.push_back("CloseSettingsFile"); }
    void CountSigTypes() override { Log.push_back("CountSigTypes"); }
    int LoadPlugins() override {
        Log.push_back("LoadPlugins");
        return 0;
    }
    void MakeWorkingFolders() override { Log.push_back("MakeWorkingFolders"); }
    void LoadTkResults() override { Log.push_back("LoadTkResults"); }
    bool SaveTkResults() override {
        Log.push_back("SaveTkResults");
        return true;
    }
    // Journals.
    void OpenGeneralLog() override { Log.push_back("OpenGeneralLog"); }
    void CloseGeneralLog() override { Log.push_back("CloseGeneralLog"); }
    void OpenJournals() override { Log.push_back("OpenJournals"); }
    void SetJournalLimits(int records) override {
        Log.push_back("SetJournalLimits " + std::to_string(records));
    }
    bool AddSystemEvent(int kind) override {
        Log.push_back("AddSystemEvent " + std::to_string(kind));
        return true;
    }
    void LoadAlarmLists(const std::string& base) override { Log.push_back("LoadAlarmLists " + base); }
    bool SaveAlarmLists(const std::string& base) override {
        Log.push_back("SaveAlarmLists " + base);
        return true;
    }
    // Polling.
    void CreateChannels() override { Log.push_back("CreateChannels"); }
    void SetGatewayTimeout(int ms) override { Log.push_back("SetGatewayTimeout " + std::to_string(ms)); }
    void ResumeAll() override { Log.push_back("ResumeAll"); }
    bool PauseAll() override {
        Log.push_back("PauseAll");
        return true;
    }
    void ReleaseAll() override { Log.push_back("ReleaseAll"); }
    void StopAll() override { Log.push_back("StopAll"); }
    void RestartChannels() override { Log.push_back("RestartChannels"); }
    void StartPingThread() override { Log.push_back("StartPingThread"); }
    void StopPingThread() override { Log.push_back("StopPingThread"); }
    // Both counts return SerialLines, so one field sets the line count and the serial-line count
    // together.
    int LineCount() const override { return SerialLines; }
    int SerialLineCount() const override { return SerialLines; }
    // Sound.
    bool AutoSetupMixer() override {
        Log.push_back("AutoSetupMixer");
        return false;
    }
    // Logs the call and returns InputsSelectable, so a test chooses the answer.
    bool MixerInputsSelectable() override {
        Log.push_back("MixerInputsSelectable");
        return InputsSelectable;
    }
    bool ApplyDefaultMixerProfile() override {
        Log.push_back("ApplyDefaultMixerProfile");
        return true;
    }
    void PrepareSoundDevices() override { Log.push_back("PrepareSoundDevices"); }
    void FreeSoundDevices() override { Log.push_back("FreeSoundDevices"); }
    bool StartSoundThread() override {
        Log.push_back("StartSoundThread");
        return true;
    }
    void StopSoundThread() override { Log.push_back("StopSoundThread"); }
    // Video.
    bool LoadServers() override {
        Log.push_back("LoadServers");
        return true;
    }
    bool SaveServers() override {
        Log.push_back("SaveServers");
        return true;
    }
    // The video lookups log nothing and fail: -1 for a tag, and false for both server and
    // camera-window requests.
    int FindServerByTag(const std::string&) override { return -1; }
    bool GetServer(int, VideoServerInfo&) override { return false; }
    bool OpenCameraWindow(const CameraWindowRequest&) override { return false; }
    void CloseTripWindow() override {}
    // Database.
    bool LoadDatabaseSettings() override {
        Log.push_back("LoadDatabaseSettings");
        return true;
    }
    bool LoadStatVarAddresses() override {
        Log.push_back("LoadStatVarAddresses");
        return true;
    }
    bool SaveStatVarAddresses() override {
        Log.push_back("SaveStatVarAddresses");
        return true;
    }
    // The sendOld flag is logged as 1 or 0, so a test can check which kind of start happened.
    bool StartWriter(bool sendOld) override {
        Log.push_back(std::string("StartWriter ") + (sendOld ? "1" : "0"));
        return true;
    }
    void StopWriter() override { Log.push_back("StopWriter"); }

    CallLog& Log;
    NorvekRecorder Norvek;
    SmsRecorder Sms;
    TelephonyRecorder Telephony;
    ServerRecorder Server;
    // Zero by default, so LineCount and SerialLineCount both report zero until a test sets this
    // field.
    int SerialLines = 0;
    bool InputsSelectable = true;
};

// Refuses every command and logs nothing, so a monitoring link can be given a window without side
// effects.
class QuietNzWindow : public NzMainWindow {
public:
    bool PostCommand(WPARAM, LPARAM) override { return false; }
    bool ExecuteControlCommand(const std::shared_ptr<TGraphPoint>&, std::uint8_t) override { return false; }
};

// Reports no faulty-lift total and refuses every stop request.
class QuietSmsWindow : public SmsMainWindow {
public:
    std::optional<int> FaultyLiftTotal() override { return std::nullopt; }
    bool StopLift(const std::shared_ptr<TGraphPoint>&, StopDone) override { return false; }
};

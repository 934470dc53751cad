#pragma once
// The services of the built subsystems that start-up and shut-down drive, each behind an interface so that
// a test can record the order: program files and settings, logs and journals with the alarm registers, the
// polling threads with the ping thread, the monitoring link, the SMS thread, the alarm database writer, the
// video server list and the recording format. The real ones call the subsystems; what is not built yet
// goes on to the stand-ins of seam_services.h.
#include "mainwindow/startup/seam_services.h"

#include <string>

class NzMainWindow;
class SmsMainWindow;

// Settings, plug-ins and the small data files of the program folder.
class IProgramDataService {
public:
    virtual ~IProgramDataService() = default;
    virtual void OpenSettingsFile() = 0;
    // Every setting of the table from "Lift.ini".
    virtual void LoadSettings() = 0;
    // Writes the settings and frees "Lift.ini" (written only when modified).
    virtual void CloseSettingsFile() = 0;
    virtual void CountSigTypes() = 0;
    virtual int LoadPlugins() = 0;
    // "Wave", "LCF", "Archiv", "Temperature", "Debug" and "Документы".
    virtual void MakeWorkingFolders() = 0;
    virtual void LoadTkResults() = 0;
    virtual bool SaveTkResults() = 0;
};

// The general log, the event and temperature journals and the alarm registers of the map.
class IJournalService {
public:
    virtual ~IJournalService() = default;
    virtual void OpenGeneralLog() = 0;
    virtual void CloseGeneralLog() = 0;
    virtual void OpenJournals() = 0;
    virtual void SetJournalLimits(int records) = 0;
    // A "Системное событие" record of that kind in the main journal.
    virtual bool AddSystemEvent(int kind) = 0;
    // The registers from "<base>.alr" and "<base>.ohr", trimmed to AlarmDays and OhranaAlarmDays.
    virtual void LoadAlarmLists(const std::string& base) = 0;
    virtual bool SaveAlarmLists(const std::string& base) = 0;
};

// The polling threads of the lines and the ping thread.
class IPollingService {
public:
    virtual ~IPollingService() = default;
    virtual void CreateChannels() = 0;
    virtual void SetGatewayTimeout(int ms) = 0;
    virtual void ResumeAll() = 0;
    virtual bool PauseAll() = 0;
    virtual void ReleaseAll() = 0;
    // Stops every polling thread and waits for each.
    virtual void StopAll() = 0;
    // Rebuilds every line from "Cmv.ini" and resumes the new threads.
    virtual void RestartChannels() = 0;
    virtual void StartPingThread() = 0;
    virtual void StopPingThread() = 0;
    // Lines built, and those of them on a serial port.
    virtual int LineCount() const = 0;
    virtual int SerialLineCount() const = 0;
};

// The link to the outside monitoring system.
class IMonitoringLinkService {
public:
    virtual ~IMonitoringLinkService() = default;
    virtual void LoadSetup() = 0;
    virtual bool Start(NzMainWindow& mainWindow) = 0;
    // Ends the link thread and waits for it.
    virtual void Stop() = 0;
};

// The SMS subscribers and the SMS thread.
class ISmsService {
public:
    virtual ~ISmsService() = default;
    virtual void LoadAbonents() = 0;
    virtual bool Start(SmsMainWindow& mainWindow) = 0;
    // Ends the SMS thread and waits for it.
    virtual void Stop() = 0;
};

IProgramDataService& RealProgramDataService();
IJournalService& RealJournalService();
IPollingService& RealPollingService();
IMonitoringLinkService& RealMonitoringLinkService();
ISmsService& RealSmsService();
// The writer thread and the database settings are real; the statistics addresses are not built yet.
IAlarmDatabaseService& RealAlarmDatabaseService();
// "VideoServers.ini" is real; camera windows go to the stand-in.
IVideoService& RealVideoService();
// The recording format and the sound devices are real; the mixer and the sound thread go to the stand-in.
ISoundService& RealSoundService();

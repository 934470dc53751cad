#pragma once
// What the settings dialog reports after OK, and the restart of what changed: the main window implements
// ISetupRestarts and calls RestartWhatChanged with the dialog's result.
#include <cstdint>
#include <string>

// The remote-client server's settings ([Z8SRV]), as a running server keeps them.
struct RemoteServerSettings {
    std::string Login, Password, LoginFull, PasswordFull;
    std::uint16_t Port = 0;
    std::int16_t MaxClients = 0;
    bool Enabled = false, WebServerEnabled = false, WebAuthorization = false;
    bool operator==(const RemoteServerSettings&) const = default;
};
// The settings globals as they stand.
RemoteServerSettings CurrentRemoteServerSettings();

// The dialog's answer.
struct SetupResult {
    bool Accepted = false;        // closed with OK
    std::string PictureFile;      // the page's background picture file
    std::string PageName;         // the current page's name as edited
    bool LinesChanged = false;    // "Cmv.ini" was changed: rebuild every line
    bool DatabaseChanged = false; // restart (or stop) the database writer
    bool SendOldAlarms = false; // "Передать накопленные аварии": the restarted writer sends the old alarms
};

class ISetupRestarts {
public:
    virtual ~ISetupRestarts() = default;
    // The remote-client server: whether it runs, and the settings it runs with.
    virtual bool RemoteServerRunning() = 0;
    virtual RemoteServerSettings RemoteServerRunsWith() = 0;
    // Makes (or remakes) the server with these settings and starts it.
    virtual void StartRemoteServer(const RemoteServerSettings& settings) = 0;
    virtual void StopRemoteServer() = 0;
    // Rebuilds every polling thread from "Cmv.ini".
    virtual void RestartLines() = 0;
    // Starts the database writer anew (sending the old alarms when asked), or stops it.
    virtual void StartDatabaseWriter(bool sendOld) = 0;
    virtual void StopDatabaseWriter() = 0;
};

// After OK: the server is started when enabled and absent, restarted when its settings differ, and ended
// when disabled; the lines are rebuilt when they changed; the database writer is restarted (EnablePostgres
// on) or stopped when the database settings changed. Nothing else is touched. Nothing after Cancel.
void RestartWhatChanged(const SetupResult& result, ISetupRestarts& target);

/*
 * Restarts, after the dialog, only what it changed: the remote server, the lines and the database
 * writer. Nothing happens unless the dialog was accepted. The server is compared against the
 * settings as they are stored at call time, so it sees OK's values only if they were stored first.
 */
#include "mainwindow/settings/setup_restart.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "mainwindow/settings/database_settings.h"

RemoteServerSettings CurrentRemoteServerSettings() {
    RemoteServerSettings s;
    s.Login = Login;
    s.Password = Password;
    s.LoginFull = LoginFull;
    s.PasswordFull = PasswordFull;
    s.Port = Port.load();
    s.MaxClients = MaxClients.load();
    s.Enabled = Enabled.load();
    s.WebServerEnabled = WebServerEnabled.load();
    s.WebAuthorization = WebAuthorization.load();
    return s;
}

void RestartWhatChanged(const SetupResult& result, ISetupRestarts& target) {
    if (!result.Accepted)
        return;
    const RemoteServerSettings server = CurrentRemoteServerSettings();
    // Four cases: enabled and stopped starts the server; enabled and running with other settings
    // stops and restarts it; enabled with the same settings leaves it; disabled and running stops
    // it.
    if (server.Enabled) {
        if (!target.RemoteServerRunning()) {
            target.StartRemoteServer(server);
        } else if (target.RemoteServerRunsWith() != server) {
            target.StopRemoteServer();
            target.StartRemoteServer(server);
        }
    } else if (target.RemoteServerRunning()) {
        target.StopRemoteServer();
    }
    if (result.LinesChanged)
        target.RestartLines();
    if (result.DatabaseChanged) {
        // With no main settings file the writer is stopped.
        if (MainSettingsFile && DatabaseEnabled(*MainSettingsFile))
            target.StartDatabaseWriter(result.SendOldAlarms);
        else
            target.StopDatabaseWriter();
    }
}

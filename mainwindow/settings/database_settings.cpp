#include "mainwindow/settings/database_settings.h"

#include "core/ini/fast_ini_file.h"
#include "journal/database/db_settings.h"
#include "platform/codec.h"

namespace {

constexpr const char* Section = "Database";

std::string Cut(const std::string& text) {
    return Utf8Truncate(text, DbSettingsTextLimit);
}

template <class T> bool Take(T& field, const T& value, bool& changed) {
    if (field == value)
        return false;
    field = value;
    changed = true;
    return true;
}

} // namespace

DatabaseFields DatabaseFieldsOf(const DBSETTINGS& s) {
    return {s.Host,
            s.UserName,
            s.UserPassword,
            s.DatabaseName,
            std::to_string(s.Port),
            std::to_string(s.ConnectionTimeout),
            std::to_string(s.CommandTimeout)};
}

bool StoreDatabaseFields(const DatabaseFields& f, DBSETTINGS& s, bool& changed) {
    auto text = [&](std::string& field, const std::string& edit) {
        if (edit != field)
            Take(field, Cut(edit), changed);
    };
    text(s.Host, f.Host);
    std::int32_t port = IniStrToInt(f.Port);
    if (port < 1)
        port = 5432;
    Take(s.Port, static_cast<std::uint16_t>(port), changed);
    text(s.DatabaseName, f.DatabaseName);
    text(s.UserName, f.UserName);
    text(s.UserPassword, f.UserPassword);
    std::int32_t connect = IniStrToInt(f.ConnectionTimeout);
    if (connect < 1)
        connect = 1;
    Take(s.ConnectionTimeout, connect, changed);
    std::int32_t command = IniStrToInt(f.CommandTimeout);
    if (command < 100)
        command = 100;
    Take(s.CommandTimeout, command, changed);
    return changed;
}

bool CommitDatabasePage(TFastIniFile& file, const DBSETTINGS& settings, bool frameChanged, bool enable,
                        bool log, bool sendOld) {
    bool restart = false;
    if (frameChanged) {
        SaveDatabaseSettings(file, settings);
        DbSettings = settings;
        restart = true;
    }
    if (enable != DatabaseEnabled(file)) {
        file.WriteBool(Section, "EnablePostgres", enable);
        restart = true;
    }
    if (log != DatabaseLogEnabled(file)) {
        file.WriteBool(Section, "DbLog", log);
        if (enable)
            restart = true;
    }
    if (enable && !restart && sendOld)
        restart = true;
    return restart;
}

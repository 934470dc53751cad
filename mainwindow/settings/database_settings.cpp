/*
 * Maps the alarm database's connection settings between the [Database] section of the settings
 * file, the connection frame's text fields and the dialog's OK. ReadDatabaseSettings and
 * SaveDatabaseSettings move the seven keys. DatabaseFieldsOf turns the settings into texts for the
 * frame, and StoreDatabaseFields parses them back with lower bounds while tracking whether
 * anything differs. CommitDatabasePage runs on OK after the fields are stored and decides from
 * those changes whether the database writer has to be restarted.
 */
#include "mainwindow/settings/database_settings.h"

#include "core/ini/fast_ini_file.h"
#include "platform/codec.h"

namespace {

constexpr const char* Section = "Database";

// Every text read from the file or taken from the frame passes through here, so no stored text
// grows past TextLimit.
std::string Cut(const std::string& text) {
    return Utf8Truncate(text, DatabaseSettings::TextLimit);
}

// Assigns only on a difference, so changed is set by real edits alone and is never cleared; the
// result tells whether this one field changed. Example: Port 5432 and value 5432 leave both the
// field and changed as they were.
template <class T> bool Take(T& field, const T& value, bool& changed) {
    if (field == value)
        return false;
    field = value;
    changed = true;
    return true;
}

} // namespace

DatabaseSettings ReadDatabaseSettings(TFastIniFile& file) {
    // def supplies the struct's initialisers as the default of each read, e.g. "localhost" for
    // Host and 5432 for Port.
    const DatabaseSettings def;
    DatabaseSettings s;
    s.Host = Cut(file.ReadString(Section, "Host", def.Host));
    s.Port = static_cast<std::uint16_t>(file.ReadInteger(Section, "Port", def.Port));
    s.UserName = Cut(file.ReadString(Section, "UserName", def.UserName));
    s.UserPassword = Cut(file.ReadString(Section, "UserPassword", def.UserPassword));
    s.DatabaseName = Cut(file.ReadString(Section, "DatabaseName", def.DatabaseName));
    s.ConnectionTimeout = file.ReadInteger(Section, "ConnectionTimeout", def.ConnectionTimeout);
    s.CommandTimeout = file.ReadInteger(Section, "CommandTimeout", def.CommandTimeout);
    return s;
}

void SaveDatabaseSettings(TFastIniFile& file, const DatabaseSettings& s) {
    file.WriteString(Section, "Host", s.Host);
    file.WriteInteger(Section, "Port", s.Port);
    file.WriteString(Section, "UserName", s.UserName);
    file.WriteString(Section, "UserPassword", s.UserPassword);
    file.WriteString(Section, "DatabaseName", s.DatabaseName);
    file.WriteInteger(Section, "ConnectionTimeout", s.ConnectionTimeout);
    file.WriteInteger(Section, "CommandTimeout", s.CommandTimeout);
}

DatabaseFields DatabaseFieldsOf(const DatabaseSettings& s) {
    return {s.Host,
            s.UserName,
            s.UserPassword,
            s.DatabaseName,
            std::to_string(s.Port),
            std::to_string(s.ConnectionTimeout),
            std::to_string(s.CommandTimeout)};
}

bool StoreDatabaseFields(const DatabaseFields& f, DatabaseSettings& s, bool& changed) {
    // Compares the raw edit before cutting it. An edit of 70 characters whose first 63 equal the
    // stored text is cut, and Take then finds no difference, so changed stays as it was.
    auto text = [&](std::string& field, const std::string& edit) {
        if (edit != field)
            Take(field, Cut(edit), changed);
    };
    text(s.Host, f.Host);
    std::int32_t port = IniStrToInt(f.Port);
    // Any port below 1, e.g. 0 or -3, falls back to 5432, the struct's default.
    if (port < 1)
        port = 5432;
    Take(s.Port, static_cast<std::uint16_t>(port), changed);
    text(s.DatabaseName, f.DatabaseName);
    text(s.UserName, f.UserName);
    text(s.UserPassword, f.UserPassword);
    std::int32_t connect = IniStrToInt(f.ConnectionTimeout);
    // The connection time-out in seconds is at least 1, and the command time-out in milliseconds
    // at least 100; e.g. 50 ms is stored as 100.
    if (connect < 1)
        connect = 1;
    Take(s.ConnectionTimeout, connect, changed);
    std::int32_t command = IniStrToInt(f.CommandTimeout);
    if (command < 100)
        command = 100;
    Take(s.CommandTimeout, command, changed);
    return changed;
}

bool CommitDatabasePage(TFastIniFile& file, const DatabaseSettings& settings, bool frameChanged, bool enable,
                        bool log, bool sendOld) {
    bool restart = false;
    // restart collects the reasons, while each part of the file is written only when its own value
    // changed.
    if (frameChanged) {
        SaveDatabaseSettings(file, settings);
        restart = true;
    }
    // Compared with the file's current value, so an untouched box writes nothing.
    if (enable != DatabaseEnabled(file)) {
        file.WriteBool(Section, "EnablePostgres", enable);
        restart = true;
    }
    if (log != DatabaseLogEnabled(file)) {
        file.WriteBool(Section, "DbLog", log);
        // A DbLog change alone asks for a restart only while the database is enabled; otherwise
        // the new value is only written.
        if (enable)
            restart = true;
    }
    // Example: enable true, nothing else changed, sendOld true gives true; with enable false,
    // sendOld has no effect.
    if (enable && !restart && sendOld)
        restart = true;
    return restart;
}

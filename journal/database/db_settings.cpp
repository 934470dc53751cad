/*
 * Reads and writes the DbSettings record in section [Database] of a settings file, driven by the
 * Rows table of key names and member pointers. For each row, std::visit picks string or integer
 * access by the member's type, and a default-built DBSETTINGS supplies the value of a missing key.
 * The forms without arguments use MainSettingsFile. Without one, loading falls back to defaults
 * and saving does nothing.
 */
#include "journal/database/db_settings.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "platform/codec.h"

#include <variant>

DBSETTINGS DbSettings;

namespace {

constexpr const char* Section = "Database";

// One row per key of [Database] that DBSETTINGS holds. Optional: a key of our own, written only when the
// file already has it or the value is not its default, so a file of an older installation stays as it was.
struct DbSettingRow {
    const char* Key;
    std::variant<std::string DBSETTINGS::*, std::uint16_t DBSETTINGS::*, std::int32_t DBSETTINGS::*> Field;
    bool Optional = false;
};

const DbSettingRow Rows[] = {
    {"Host", &DBSETTINGS::Host},
    {"Port", &DBSETTINGS::Port},
    {"UserName", &DBSETTINGS::UserName},
    {"UserPassword", &DBSETTINGS::UserPassword},
    {"DatabaseName", &DBSETTINGS::DatabaseName},
    {"ConnectionTimeout", &DBSETTINGS::ConnectionTimeout},
    {"CommandTimeout", &DBSETTINGS::CommandTimeout},
    {"SslMode", &DBSETTINGS::SslMode, true},
};

// Default-constructed, so its fields are the defaults declared in DBSETTINGS.
const DBSETTINGS Defaults;

} // namespace

DBSETTINGS ReadDatabaseSettings(TFastIniFile& file) {
    DBSETTINGS settings;
    for (const DbSettingRow& row : Rows) {
        std::visit(
            [&](auto field) {
                using T = std::remove_reference_t<decltype(settings.*field)>;
                if constexpr (std::is_same_v<T, std::string>)
                    settings.*field =
                        Utf8Truncate(file.ReadString(Section, row.Key, Defaults.*field), DbSettingsTextLimit);
                else
                    settings.*field = static_cast<T>(file.ReadInteger(Section, row.Key, Defaults.*field));
            },
            row.Field);
    }
    return settings;
}

void SaveDatabaseSettings(TFastIniFile& file, const DBSETTINGS& settings) {
    for (const DbSettingRow& row : Rows) {
        std::visit(
            [&](auto field) {
                // An optional key at its default is written only when the file already has it:
                // with SslMode "prefer" and no such key, the file is left untouched.
                if (row.Optional && settings.*field == Defaults.*field && !file.ValueExists(Section, row.Key))
                    return;
                using T = std::remove_cvref_t<decltype(settings.*field)>;
                if constexpr (std::is_same_v<T, std::string>)
                    file.WriteString(Section, row.Key, settings.*field);
                else
                    file.WriteInteger(Section, row.Key, settings.*field);
            },
            row.Field);
    }
}

void LoadDatabaseSettings(TFastIniFile& file) {
    DbSettings = ReadDatabaseSettings(file);
}

void LoadDatabaseSettings() {
    if (MainSettingsFile)
        LoadDatabaseSettings(*MainSettingsFile);
    else
        DbSettings = Defaults;
}

void SaveDatabaseSettings(TFastIniFile& file) {
    SaveDatabaseSettings(file, DbSettings);
}

void SaveDatabaseSettings() {
    if (MainSettingsFile)
        SaveDatabaseSettings(*MainSettingsFile);
}

bool DatabaseEnabled(TFastIniFile& file) {
    return file.ReadBool(Section, "EnablePostgres", false);
}

// No settings file means the writer stays off.
bool DatabaseEnabled() {
    return MainSettingsFile && DatabaseEnabled(*MainSettingsFile);
}

bool DatabaseLogEnabled(TFastIniFile& file) {
    return file.ReadBool(Section, "DbLog", false);
}

bool DatabaseLogEnabled() {
    return MainSettingsFile && DatabaseLogEnabled(*MainSettingsFile);
}

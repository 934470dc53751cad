#include "journal/database/db_settings.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"
#include "platform/codec.h"

#include <variant>

DBSETTINGS DbSettings;

namespace {

constexpr const char* Section = "Database";
constexpr std::size_t TextCharacters = 63;

// One row per key of [Database] that DBSETTINGS holds, with its default.
struct DbSettingRow {
    const char* Key;
    std::variant<std::string DBSETTINGS::*, std::uint16_t DBSETTINGS::*, std::int32_t DBSETTINGS::*> Field;
};

const DbSettingRow Rows[] = {
    {"Host", &DBSETTINGS::Host},
    {"Port", &DBSETTINGS::Port},
    {"UserName", &DBSETTINGS::UserName},
    {"UserPassword", &DBSETTINGS::UserPassword},
    {"DatabaseName", &DBSETTINGS::DatabaseName},
    {"ConnectionTimeout", &DBSETTINGS::ConnectionTimeout},
    {"CommandTimeout", &DBSETTINGS::CommandTimeout},
    {"SslMode", &DBSETTINGS::SslMode},
};

const DBSETTINGS Defaults;

} // namespace

void LoadDatabaseSettings(TFastIniFile& file) {
    for (const DbSettingRow& row : Rows) {
        std::visit(
            [&](auto field) {
                using T = std::remove_reference_t<decltype(DbSettings.*field)>;
                if constexpr (std::is_same_v<T, std::string>)
                    DbSettings.*field =
                        Utf8Truncate(file.ReadString(Section, row.Key, Defaults.*field), TextCharacters);
                else
                    DbSettings.*field = static_cast<T>(file.ReadInteger(Section, row.Key, Defaults.*field));
            },
            row.Field);
    }
}

void LoadDatabaseSettings() {
    if (MainSettingsFile)
        LoadDatabaseSettings(*MainSettingsFile);
    else
        DbSettings = Defaults;
}

void SaveDatabaseSettings(TFastIniFile& file) {
    for (const DbSettingRow& row : Rows) {
        std::visit(
            [&](auto field) {
                using T = std::remove_reference_t<decltype(DbSettings.*field)>;
                if constexpr (std::is_same_v<T, std::string>)
                    file.WriteString(Section, row.Key, DbSettings.*field);
                else
                    file.WriteInteger(Section, row.Key, DbSettings.*field);
            },
            row.Field);
    }
}

void SaveDatabaseSettings() {
    if (MainSettingsFile)
        SaveDatabaseSettings(*MainSettingsFile);
}

bool DatabaseEnabled(TFastIniFile& file) {
    return file.ReadBool(Section, "EnablePostgres", false);
}

bool DatabaseEnabled() {
    return MainSettingsFile && DatabaseEnabled(*MainSettingsFile);
}

bool DatabaseLogEnabled(TFastIniFile& file) {
    return file.ReadBool(Section, "DbLog", false);
}

bool DatabaseLogEnabled() {
    return MainSettingsFile && DatabaseLogEnabled(*MainSettingsFile);
}

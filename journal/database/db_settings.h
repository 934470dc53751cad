#pragma once
// Connection settings of the alarm database, section [Database] of "Lift.ini".
#include <cstddef>
#include <cstdint>
#include <string>

class TFastIniFile;

// Characters kept of each text setting.
inline constexpr std::size_t DbSettingsTextLimit = 63;

struct DBSETTINGS {
    std::string Host = "localhost";        // at most 63 characters
    std::string UserName = "vintabel";     // 63
    std::string UserPassword = "vintabel"; // 63; never logged or shown
    std::string DatabaseName = "kavlo";    // 63
    std::uint16_t Port = 5432;
    std::int32_t ConnectionTimeout = 5; // seconds
    std::int32_t CommandTimeout = 5000; // milliseconds
    // libpq sslmode: "prefer" uses TLS when the server offers it.
    std::string SslMode = "prefer";
    bool operator==(const DBSETTINGS&) const = default;
};

// The one record of the program, read and written by the GUI thread; a writer thread takes a copy.
extern DBSETTINGS DbSettings;

// The settings of [Database]; a missing key gives its default, texts are cut to 63 characters.
DBSETTINGS ReadDatabaseSettings(TFastIniFile& file);
// Writes the connection keys; SslMode only when the file has it or it is not the default.
void SaveDatabaseSettings(TFastIniFile& file, const DBSETTINGS& settings);

// Reads DbSettings from [Database] (ReadDatabaseSettings).
void LoadDatabaseSettings(TFastIniFile& file);
void LoadDatabaseSettings(); // MainSettingsFile; defaults without it
// Writes the connection keys of DbSettings back.
void SaveDatabaseSettings(TFastIniFile& file);
void SaveDatabaseSettings();

// [Database] EnablePostgres: start the writer (default off).
bool DatabaseEnabled(TFastIniFile& file);
bool DatabaseEnabled();
// [Database] DbLog: the writer logs every statement (default off).
bool DatabaseLogEnabled(TFastIniFile& file);
bool DatabaseLogEnabled();

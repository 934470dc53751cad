#pragma once
// Connection settings of the alarm database, section [Database] of "Lift.ini".
#include <cstdint>
#include <string>

class TFastIniFile;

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
};

// The one record of the program, read and written by the GUI thread; a writer thread takes a copy.
extern DBSETTINGS DbSettings;

// Reads DbSettings from [Database]; a missing key gives its default, texts are cut to 63 characters.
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

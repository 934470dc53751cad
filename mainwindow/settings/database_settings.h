#pragma once
// The alarm database's connection settings, section [Database] of "Lift.ini", as the settings dialog reads,
// edits and writes them, and the rules by which the connection frame stores its fields.
#include "journal/database/db_settings.h"

#include <cstdint>
#include <string>

class TFastIniFile;

struct DatabaseSettings {
    static constexpr std::size_t TextLimit = 63; // characters kept of each text

    std::string Host = "localhost";
    std::string UserName = "vintabel";
    std::string UserPassword = "vintabel";
    std::string DatabaseName = "kavlo";
    std::uint16_t Port = 5432;
    std::int32_t ConnectionTimeout = 5; // seconds
    std::int32_t CommandTimeout = 5000; // milliseconds
};

// Reads the seven keys with the defaults above (texts cut to 63 characters).
DatabaseSettings ReadDatabaseSettings(TFastIniFile& file);
// Writes the seven keys.
void SaveDatabaseSettings(TFastIniFile& file, const DatabaseSettings& settings);

// The connection frame's edits as texts.
struct DatabaseFields {
    std::string Host, UserName, UserPassword, DatabaseName, Port, ConnectionTimeout, CommandTimeout;
};
DatabaseFields DatabaseFieldsOf(const DatabaseSettings& settings);
// Stores the fields: texts that differ are taken (cut to 63 characters); the port read as a decimal number,
// below 1 5432; the connection time-out below 1 becomes 1; the command time-out below 100 becomes 100.
// Sets changed when a field changed; never clears it. Answers changed.
bool StoreDatabaseFields(const DatabaseFields& fields, DatabaseSettings& settings, bool& changed);

// The keys EnablePostgres and DbLog are read with DatabaseEnabled and DatabaseLogEnabled.

// OK of the database page after the frame stored its fields (frameChanged): writes the settings when they
// changed, then EnablePostgres and DbLog when their boxes differ from the file. Answers whether the
// database writer must be restarted (or stopped): the settings changed, EnablePostgres changed, DbLog
// changed while the database is enabled, or the database is enabled and the old alarms are to be sent.
bool CommitDatabasePage(TFastIniFile& file, const DatabaseSettings& settings, bool frameChanged, bool enable,
                        bool log, bool sendOld);

#pragma once
// The rules by which the settings dialog's database page stores the connection fields of [Database] and
// decides whether the database writer must be restarted. The settings themselves are DBSETTINGS.
#include "journal/database/db_settings.h"

#include <string>

// The connection frame's edits as texts.
struct DatabaseFields {
    std::string Host, UserName, UserPassword, DatabaseName, Port, ConnectionTimeout, CommandTimeout;
};
DatabaseFields DatabaseFieldsOf(const DBSETTINGS& settings);
// Stores the fields: texts that differ are taken (cut to 63 characters); the port read as a decimal number,
// below 1 5432; the connection time-out below 1 becomes 1; the command time-out below 100 becomes 100.
// Sets changed when a field changed; never clears it. Answers changed.
bool StoreDatabaseFields(const DatabaseFields& fields, DBSETTINGS& settings, bool& changed);

// OK of the database page after the frame stored its fields (frameChanged): writes the settings when they
// changed (and makes them the program's DbSettings), then EnablePostgres and DbLog when their boxes differ
// from the file. Answers whether the database writer must be restarted (or stopped): the settings changed,
// EnablePostgres changed, DbLog changed while the database is enabled, or the database is enabled and the
// old alarms are to be sent.
bool CommitDatabasePage(TFastIniFile& file, const DBSETTINGS& settings, bool frameChanged, bool enable,
                        bool log, bool sendOld);

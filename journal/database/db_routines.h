#pragma once
// The small connection and statement routines that the alarm writer and the settings dialog's test
// share, their error reports, and the SQL literal texts of the writer's log lines.
#include "journal/database/db_settings.h"
#include "journal/database/pg_database.h"
#include "platform/clock.h"

#include <cstdint>
#include <string>
#include <vector>

// Whom an error is shown to besides the general log.
using DbOwner = std::intptr_t;
inline constexpr DbOwner DbOwnerLogOnly = 0;   // only the general log
inline constexpr DbOwner DbOwnerNoWindow = -1; // also a message window without owner
// Any other value: also a message window owned by that window (its pointer).

// One connection with the settings it opens with, taken from DbSettings when it is made. Each user
// makes its own: the writer thread one for its run, the settings dialog's test one for the test.
class TDataModule1 {
public:
    TDataModule1() : Settings(DbSettings) {}
    explicit TDataModule1(const DBSETTINGS& settings) : Settings(settings) {}

    // true: DbOpen with errors shown in a window without owner; false: disconnect.
    bool SetConnected(bool connected);

    DBSETTINGS Settings;
    TPSQLDatabase Database1;
};

// Writes "\nDATABASE ERROR: " + text + " " + reason to the general log.
void LogDbError(const std::string& text, const std::string& reason);
// Shows text + "\n" + reason (text alone without reason) in a message window titled "Ошибка".
void ShowDbError(DbOwner owner, const std::string& text, const std::string& reason);
// Logs, then shows unless the owner is DbOwnerLogOnly.
void ReportDbError(DbOwner owner, const std::string& text, const std::string& reason);

// Connects the module's database to the database named (closing another one first); true when
// connected. Reports "Ошибка открытия базы данных <name> (<host>:<port>)" on failure.
bool DbOpenNamed(TDataModule1& module, const std::string& databaseName, DbOwner owner);
bool DbOpen(TDataModule1& module, DbOwner owner);
bool DbClose(TDataModule1& module, DbOwner owner);
bool DbIsConnected(TDataModule1& module);
// Runs a statement with its parameters. On a failure reports the error text (or "Ошибка при выполнении
// SQL запроса") and logs "\nSQL:" + the statement. The result tells a refusal from a lost connection.
TPgExecResult DbExecSql(TDataModule1& module, const std::string& sql, const std::vector<TPgParam>& params,
                        const std::string& errorText, DbOwner owner, const std::string& logStatement = {});
// The user tables of the database, connecting first when needed.
bool DbGetTableNames(TDataModule1& module, std::vector<std::string>& names);
// The table of exactly that name (letter case counts) exists.
bool DbTableExists(TDataModule1& module, const std::string& name);

// "'yyyy-mm-dd hh:nn:ss'"
std::string SqlDateTime(TDateTime value);
// The text with every apostrophe doubled, without surrounding apostrophes.
std::string SqlQuote(const std::string& text);
std::string IntToAnsiString(std::int64_t value);
// The date and time as a parameter: "yyyy-mm-dd hh:nn:ss".
std::string SqlDateTimeParam(TDateTime value);

/*
 * Opens, closes and queries a TDataModule1's database and reports its errors to the general log
 * and, depending on the DbOwner, to a message window. DbOpenNamed and DbExecSql report failures
 * through ReportDbError, except a failure caused by a requested stop. The text helpers build the
 * SQL literals that the writer puts in its log lines.
 */
#include "journal/database/db_routines.h"

#include "core/files/serial_log.h"
#include "journal/database/db_error_display.h"

#include <algorithm>

namespace {

std::string HostAndPort(const DBSETTINGS& settings) {
    return settings.Host + ":" + std::to_string(settings.Port);
}

// DbOwner holds a window pointer as an integer; -1 and 0 both give a null owner.
void* OwnerWindow(DbOwner owner) {
    return owner == DbOwnerNoWindow ? nullptr : reinterpret_cast<void*>(owner);
}

} // namespace

void LogDbError(const std::string& text, const std::string& reason) {
    if (SerialLog)
        SerialLog->Write("\nDATABASE ERROR: " + text + " " + reason);
}

void ShowDbError(DbOwner owner, const std::string& text, const std::string& reason) {
    DbErrorDisplay().ShowMessageForm(OwnerWindow(owner), reason.empty() ? text : text + "\n" + reason,
                                     "Ошибка");
}

void ReportDbError(DbOwner owner, const std::string& text, const std::string& reason) {
    LogDbError(text, reason);
    if (owner != DbOwnerLogOnly)
        ShowDbError(owner, text, reason);
}

bool TDataModule1::SetConnected(bool connected) {
    // Connecting reports errors in a window without owner; disconnecting always succeeds.
    if (connected)
        return DbOpen(*this, DbOwnerNoWindow);
    Database1.Close();
    return true;
}

bool DbOpenNamed(TDataModule1& module, const std::string& databaseName, DbOwner owner) {
    TPSQLDatabase& db = module.Database1;
    // Already connected to that database: nothing is reopened, so a repeated call is cheap.
    if (db.Connected() && db.DatabaseName() == databaseName)
        return true;
    if (db.Connected())
        DbClose(module, DbOwnerLogOnly);
    if (!db.Open(module.Settings, databaseName)) {
        // A connect cut short by the owner's stop hook is not reported as an error.
        if (!(db.StopRequested && db.StopRequested()))
            ReportDbError(owner,
                          "Ошибка открытия базы данных " + databaseName + " (" +
                              HostAndPort(module.Settings) + ")",
                          db.Error());
    }
    return DbIsConnected(module);
}

bool DbOpen(TDataModule1& module, DbOwner owner) {
    return DbOpenNamed(module, module.Settings.DatabaseName, owner);
}

bool DbClose(TDataModule1& module, DbOwner) {
    module.Database1.Close();
    return true;
}

bool DbIsConnected(TDataModule1& module) {
    return module.Database1.Connected();
}

TPgExecResult DbExecSql(TDataModule1& module, const std::string& sql, const std::vector<TPgParam>& params,
                        const std::string& errorText, DbOwner owner, const std::string& logStatement) {
    const TPgExecResult result = module.Database1.Exec(sql, params);
    // A statement ended by a stop is neither reported nor logged.
    if (result == TPgExecResult::Ok || result == TPgExecResult::Stopped)
        return result;
    ReportDbError(owner, errorText.empty() ? "Ошибка при выполнении SQL запроса" : errorText,
                  module.Database1.Error());
    // The log gets the readable statement with literals when the caller gave one, else the
    // parameterised text.
    LogDbError("\nSQL:" + (logStatement.empty() ? sql : logStatement), "");
    return result;
}

bool DbGetTableNames(TDataModule1& module, std::vector<std::string>& names) {
    names.clear();
    if (!DbIsConnected(module) && !DbOpen(module, DbOwnerLogOnly))
        return false;
    std::vector<TPgRow> rows;
    const char* sql = "select tablename from pg_catalog.pg_tables "
                      "where schemaname not in ('pg_catalog', 'information_schema') order by tablename";
    if (module.Database1.Exec(sql, {}, &rows) != TPgExecResult::Ok) {
        ReportDbError(DbOwnerLogOnly, "Ошибка при получении списка таблиц базы", module.Database1.Error());
        return false;
    }
    for (const TPgRow& row : rows)
        names.push_back(row.empty() ? std::string() : row[0]);
    return true;
}

bool DbTableExists(TDataModule1& module, const std::string& name) {
    std::vector<std::string> names;
    // Any failure to list the tables reads as the table not existing.
    return DbGetTableNames(module, names) && std::find(names.begin(), names.end(), name) != names.end();
}

std::string SqlDateTimeParam(TDateTime value) {
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", value);
}

std::string SqlDateTime(TDateTime value) {
    return "'" + SqlDateTimeParam(value) + "'";
}

std::string SqlQuote(const std::string& text) {
    std::string quoted;
    quoted.reserve(text.size());
    for (char c : text) {
        quoted += c;
        // Example: O'Neil becomes O''Neil.
        if (c == '\'')
            quoted += '\'';
    }
    return quoted;
}

std::string IntToAnsiString(std::int64_t value) {
    return std::to_string(value);
}

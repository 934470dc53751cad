/*
 * Opens a PostgreSQL connection from DBSETTINGS for a test and checks whether a table exists. The
 * connection is opened in the constructor and closed in the destructor. TableExists needs the
 * connection in the CONNECTION_OK state and returns false otherwise.
 */
#include "mainwindow/settings/database_check.h"

#include <libpq-fe.h>

#include <vector>

DatabaseTestConnection::DatabaseTestConnection(const DBSETTINGS& s) {
    const std::string port = std::to_string(s.Port);
    // libpq waits without limit for a connect_timeout of 0, so values below 1 become 1.
    const std::string connectTimeout = std::to_string(s.ConnectionTimeout < 1 ? 1 : s.ConnectionTimeout);
    // CommandTimeout is passed unchanged as this session's statement_timeout setting.
    const std::string options = "-c statement_timeout=" + std::to_string(s.CommandTimeout);
    // Keys and values are paired by position and both end with nullptr.
    const char* keys[] = {"host",
                          "port",
                          "user",
                          "password",
                          "dbname",
                          "sslmode",
                          "connect_timeout",
                          "options",
                          "application_name",
                          nullptr};
    const char* values[] = {s.Host.c_str(),
                            port.c_str(),
                            s.UserName.c_str(),
                            s.UserPassword.c_str(),
                            s.DatabaseName.c_str(),
                            s.SslMode.c_str(),
                            connectTimeout.c_str(),
                            options.c_str(),
                            "kavlo",
                            nullptr};
    // expand_dbname 0: the database name is a name, never a connection string.
    Conn_ = PQconnectdbParams(keys, values, 0);
}

DatabaseTestConnection::~DatabaseTestConnection() {
    if (Conn_)
        PQfinish(Conn_);
}

bool DatabaseTestConnection::Connected() const {
    // PQconnectdbParams returns an object even when connecting fails, so the status is checked as
    // well as the pointer.
    return Conn_ && PQstatus(Conn_) == CONNECTION_OK;
}

bool DatabaseTestConnection::TableExists(std::string_view name) {
    if (!Connected())
        return false;
    const std::string table(name);
    const char* values[] = {table.c_str()};
    // The name goes in as parameter $1, not into the SQL text. It must match exactly, in any
    // schema other than the system ones.
    PGresult* res =
        PQexecParams(Conn_,
                     "SELECT 1 FROM pg_catalog.pg_tables WHERE tablename = $1 AND schemaname NOT IN "
                     "('pg_catalog', 'information_schema')",
                     1, nullptr, values, nullptr, nullptr, 0);
    const bool found = res && PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0;
    // PQclear accepts a null result, so a failed call needs no separate path.
    PQclear(res);
    return found;
}

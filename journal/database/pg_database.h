#pragma once
// A PostgreSQL connection over libpq that never blocks its caller for long: connecting and every
// statement wait on the socket in short steps, give up at their time-outs and stop when asked to.
// Values always travel as parameters, never inside the statement text.
#include "journal/database/db_settings.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;

// How a statement ended.
enum class TPgExecResult {
    Ok,       // the server ran it
    Rejected, // the server refused it (the connection is fine)
    Lost,     // the connection failed or the answer did not come in time; the connection is closed
    Stopped,  // the caller asked to stop while waiting; the connection is closed
};

using TPgParam = std::optional<std::string>; // nullopt is SQL null
using TPgRow = std::vector<std::string>;

class TPSQLDatabase {
public:
    TPSQLDatabase() = default;
    ~TPSQLDatabase();
    TPSQLDatabase(const TPSQLDatabase&) = delete;
    TPSQLDatabase& operator=(const TPSQLDatabase&) = delete;

    // Connects to the database named, with host, port, login, time-outs and TLS mode from the settings.
    // False with Error() set when the server cannot be reached or refuses; false too when stopped.
    bool Open(const DBSETTINGS& settings, const std::string& databaseName);
    void Close();
    bool Connected() const;
    // The database of the open connection; empty while closed.
    const std::string& DatabaseName() const { return DatabaseName_; }

    // Runs one statement with its parameters ($1, $2, ... in the text). rows, when given, receives the
    // result's rows as texts (a null as "").
    TPgExecResult Exec(const std::string& sql, const std::vector<TPgParam>& params = {},
                       std::vector<TPgRow>* rows = nullptr);

    // The server's or the library's message of the last failure, on one line.
    const std::string& Error() const { return Error_; }

    // Asked every wait step (about 10 ms) while connecting or waiting for an answer; true stops the wait.
    std::function<bool()> StopRequested;
    // Limit of one statement; set from the settings' CommandTimeout by Open.
    std::chrono::milliseconds CommandTimeout{5000};
    // The name the connection reports to the server.
    std::string ApplicationName = "kavlo";

private:
    // Waits until the socket is ready for the events or the deadline passes; false on time-out or stop.
    enum class WaitResult { Ready, TimedOut, Stopped };
    WaitResult WaitSocket(short events, std::chrono::steady_clock::time_point deadline);
    void SetError(const char* message);

    pg_conn* Conn_ = nullptr;
    std::string DatabaseName_;
    std::string Error_;
};

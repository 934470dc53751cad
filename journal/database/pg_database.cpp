/*
 * Wraps one libpq connection that opens and runs statements without blocking, so every wait has a
 * deadline and the StopRequested hook can cut it short. Open and Exec both poll the socket through
 * WaitSocket in steps of at most 10 ms, and a stop or timeout closes the connection. Exec sorts
 * each outcome into Ok, Rejected (the server refused the statement but the link still works),
 * Stopped or Lost. A Lost result also closes, so the next Exec or DbOpen starts fresh, and Error_
 * keeps the last message on one line.
 */
#include "journal/database/pg_database.h"

#include <libpq-fe.h>

#include <poll.h>

#include <cstring>
#include <string_view>

namespace {

constexpr std::chrono::milliseconds WaitStep{10};
constexpr std::int32_t DefaultConnectSeconds = 15;

// A server or library message on one line, without its trailing line end.
std::string OneLine(const char* message) {
    std::string text = message ? message : "";
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    // Line ends have become spaces, so trailing ones are trimmed: "bad\n" gives "bad".
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Errors after which the connection cannot serve another statement.
bool IsConnectionError(const char* sqlState) {
    if (!sqlState)
        return false;
    const std::string_view state(sqlState);
    // Class 08 is the connection exceptions, and 57P01 to 57P03 are the server shutting down or
    // not yet accepting connections.
    return state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03";
}

} // namespace

TPSQLDatabase::~TPSQLDatabase() {
    Close();
}

void TPSQLDatabase::Close() {
    if (Conn_)
        PQfinish(Conn_);
    // Nulled so that Connected is false and a second Close does nothing.
    Conn_ = nullptr;
    DatabaseName_.clear();
}

bool TPSQLDatabase::Connected() const {
    return Conn_ && PQstatus(Conn_) == CONNECTION_OK;
}

void TPSQLDatabase::SetError(const char* message) {
    Error_ = OneLine(message);
}

TPSQLDatabase::WaitResult TPSQLDatabase::WaitSocket(short events,
                                                    std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (StopRequested && StopRequested())
            return WaitResult::Stopped;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return WaitResult::TimedOut;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        pollfd fd{PQsocket(Conn_), events, 0};
        if (fd.fd < 0)
            return WaitResult::Ready; // libpq reports the broken socket itself
        // The wait is capped at 10 ms so a stop is seen soon; the added 1 ms keeps a remainder
        // under a millisecond from polling with zero and spinning.
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min(left, WaitStep).count()) + 1);
        if (ready != 0)
            return WaitResult::Ready; // readiness, or an error libpq sees on its next call
    }
}

bool TPSQLDatabase::Open(const DBSETTINGS& settings, const std::string& databaseName) {
    Close();
    Error_.clear();
    const std::int32_t connectSeconds =
        settings.ConnectionTimeout > 0 ? settings.ConnectionTimeout : DefaultConnectSeconds;
    CommandTimeout = std::chrono::milliseconds(settings.CommandTimeout > 0 ? settings.CommandTimeout : 5000);
    const std::string port = std::to_string(settings.Port);
    const std::string timeout = std::to_string(connectSeconds);
    const char* keys[] = {"host",
                          "port",
                          "user",
                          "password",
                          "dbname",
                          "connect_timeout",
                          "sslmode",
                          "application_name",
                          "client_encoding",
                          nullptr};
    const char* values[] = {settings.Host.c_str(),
                            port.c_str(),
                            settings.UserName.c_str(),
                            settings.UserPassword.c_str(),
                            databaseName.c_str(),
                            timeout.c_str(),
                            settings.SslMode.c_str(),
                            ApplicationName.c_str(),
                            "UTF8",
                            nullptr};
    Conn_ = PQconnectStartParams(keys, values, 0);
    if (!Conn_) {
        SetError("out of memory");
        return false;
    }
    // One deadline covers the whole handshake, however many poll rounds it takes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(connectSeconds);
    // libpq's asynchronous connect starts as if the last poll had asked to write.
    PostgresPollingStatusType poll = PGRES_POLLING_WRITING;
    while (PQstatus(Conn_) != CONNECTION_BAD && poll != PGRES_POLLING_OK && poll != PGRES_POLLING_FAILED) {
        const WaitResult waited = WaitSocket(poll == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline);
        if (waited == WaitResult::Stopped) {
            SetError("stopped");
            Close();
            return false;
        }
        if (waited == WaitResult::TimedOut) {
            SetError("timeout expired");
            Close();
            return false;
        }
        poll = PQconnectPoll(Conn_);
    }
    if (PQstatus(Conn_) != CONNECTION_OK) {
        SetError(PQerrorMessage(Conn_));
        Close();
        return false;
    }
    // Non-blocking mode keeps sending in Exec from stalling, so its deadline and stop checks hold.
    PQsetnonblocking(Conn_, 1);
    DatabaseName_ = databaseName;
    return true;
}

TPgExecResult TPSQLDatabase::Exec(const std::string& sql, const std::vector<TPgParam>& params,
                                  std::vector<TPgRow>* rows) {
    if (rows)
        rows->clear();
    if (!Connected()) {
        SetError(Conn_ ? PQerrorMessage(Conn_) : "no connection");
        Close();
        return TPgExecResult::Lost;
    }
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const TPgParam& param : params)
        values.push_back(param ? param->c_str() : nullptr);

    // The deadline covers the whole statement, sending and reading alike; running out counts as a
    // lost link and closes it.
    const auto deadline = std::chrono::steady_clock::now() + CommandTimeout;
    const auto fail = [&](TPgExecResult result, const char* message) {
        SetError(message);
        Close();
        return result;
    };
    if (!PQsendQueryParams(Conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                           nullptr, nullptr, 0))
        return fail(TPgExecResult::Lost, PQerrorMessage(Conn_));

    // Waits for the socket and reads what came; a failure or stop ends the statement.
    std::optional<TPgExecResult> ended;
    const auto await = [&](short events) {
        const WaitResult waited = WaitSocket(events, deadline);
        if (waited == WaitResult::Stopped)
            ended = fail(TPgExecResult::Stopped, "stopped");
        else if (waited == WaitResult::TimedOut)
            ended = fail(TPgExecResult::Lost, "timeout expired");
        else if (!PQconsumeInput(Conn_))
            ended = fail(TPgExecResult::Lost, PQerrorMessage(Conn_));
        return !ended;
    };

    // Send what is buffered.
    for (;;) {
        const int flushed = PQflush(Conn_);
        if (flushed < 0)
            return fail(TPgExecResult::Lost, PQerrorMessage(Conn_));
        if (flushed == 0)
            break;
        // While output is pending, the socket is also watched for reading, since input must be
        // consumed for the server to take more.
        if (!await(POLLIN | POLLOUT))
            return *ended;
    }

    // Read every result until the answer is complete.
    TPgExecResult result = TPgExecResult::Ok;
    for (;;) {
        while (PQisBusy(Conn_))
            if (!await(POLLIN))
                return *ended;
        PGresult* res = PQgetResult(Conn_);
        if (!res)
            break;
        const ExecStatusType status = PQresultStatus(res);
        // Rows are collected only from results that came before any error.
        if (status == PGRES_TUPLES_OK && rows && result == TPgExecResult::Ok) {
            for (int r = 0; r < PQntuples(res); ++r) {
                TPgRow& row = rows->emplace_back();
                for (int c = 0; c < PQnfields(res); ++c)
                    row.emplace_back(PQgetvalue(res, r, c));
            }
        } else if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY &&
                   result == TPgExecResult::Ok) {
            SetError(PQresultErrorMessage(res));
            result = IsConnectionError(PQresultErrorField(res, PG_DIAG_SQLSTATE)) ? TPgExecResult::Lost
                                                                                  : TPgExecResult::Rejected;
        }
        PQclear(res);
        // A link that broke mid-answer ends the reading, and is handled below.
        if (PQstatus(Conn_) != CONNECTION_OK)
            break;
    }
    // A refused statement on a link that then broke returns Lost, not Rejected.
    if (result == TPgExecResult::Lost || PQstatus(Conn_) != CONNECTION_OK) {
        // A result that did not already carry an error takes the connection's message, so Error_
        // tells why the link went.
        if (result == TPgExecResult::Ok || result == TPgExecResult::Rejected)
            SetError(PQerrorMessage(Conn_));
        Close();
        return TPgExecResult::Lost;
    }
    return result;
}

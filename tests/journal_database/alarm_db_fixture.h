#pragma once
// Alarm database tests: a fresh database with the alarm schema on the test server for each test, the
// settings that reach it, a general log, and waits on the writer's counters.
#include "core/files/serial_log.h"
#include "journal/database/alarm_db_thread.h"
#include "journal/database/db_settings.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The connection settings of a libpq connection string.
inline DBSETTINGS SettingsOfConnInfo(const std::string& connInfo, const std::string& database = {}) {
    DBSETTINGS settings;
    settings.UserPassword.clear();
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connInfo.c_str(), &error);
    PQfreemem(error);
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
        if (!o->val)
            continue;
        const std::string key = o->keyword;
        if (key == "host")
            settings.Host = o->val;
        else if (key == "port")
            settings.Port = static_cast<std::uint16_t>(std::stoi(o->val));
        else if (key == "user")
            settings.UserName = o->val;
        else if (key == "dbname")
            settings.DatabaseName = o->val;
    }
    PQconninfoFree(options);
    if (!database.empty())
        settings.DatabaseName = database;
    return settings;
}

inline std::string SourcePath(const std::string& relative) {
    return std::string(KAVLO_SOURCE_DIR) + "/" + relative;
}

// Runs a statement on a connection; the rows of its result as texts.
inline std::vector<std::vector<std::string>> Query(PGconn* conn, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    PgResultPtr res(PQexec(conn, sql.c_str()));
    const ExecStatusType status = PQresultStatus(res.get());
    EXPECT_TRUE(status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        << sql << ": " << PQerrorMessage(conn);
    for (int r = 0; r < PQntuples(res.get()); ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < PQnfields(res.get()); ++c)
            row.emplace_back(PQgetisnull(res.get(), r, c) ? "<null>" : PQgetvalue(res.get(), r, c));
    }
    return rows;
}

// A database of its own on a server, with or without the alarm schema; dropped at the end.
class ScratchDatabase {
public:
    ScratchDatabase(const std::string& serverConnInfo, bool withSchema) : ServerInfo_(serverConnInfo) {
        static std::atomic<int> counter{0};
        Name = "kavlo_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        PgConnPtr admin(PQconnectdb(ServerInfo_.c_str()));
        Ok = PQstatus(admin.get()) == CONNECTION_OK;
        if (!Ok)
            return;
        Query(admin.get(), "create database " + Name + " encoding 'UTF8' template template0");
        Settings = SettingsOfConnInfo(ServerInfo_, Name);
        Conn.reset(PQconnectdb((ServerInfo_ + " dbname=" + Name).c_str()));
        Ok = PQstatus(Conn.get()) == CONNECTION_OK;
        if (Ok && withSchema) {
            std::string script;
            Ok = ReadWholeFile(SourcePath("journal/database/alarms_schema.sql"), script);
            if (Ok) {
                PgResultPtr res(PQexec(Conn.get(), script.c_str()));
                Ok = PQresultStatus(res.get()) == PGRES_COMMAND_OK;
            }
        }
    }
    ~ScratchDatabase() {
        Conn.reset();
        PgConnPtr admin(PQconnectdb(ServerInfo_.c_str()));
        if (PQstatus(admin.get()) == CONNECTION_OK)
            PgResultPtr(PQexec(admin.get(), ("drop database if exists " + Name + " with (force)").c_str()));
    }
    // Drops the test's own connection, after a server restart.
    void Reconnect() { Conn.reset(); }
    // The test's own connection.
    PGconn* Connection() {
        if (!Conn || PQstatus(Conn.get()) != CONNECTION_OK)
            Conn.reset(PQconnectdb((ServerInfo_ + " dbname=" + Name).c_str()));
        return Conn.get();
    }

    std::string Name;
    DBSETTINGS Settings;
    PgConnPtr Conn;
    bool Ok = false;

private:
    std::string ServerInfo_;
};

// Waits until the condition holds; false after the limit (a test failure, not a measure of time).
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class AlarmDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log = std::make_unique<SERIAL_LOG>("Kavlo.log");
        Log->Open();
        SerialLog = Log.get();
    }
    void TearDown() override {
        StopAlarmsDbThread();
        AlarmDbQueue.Clear();
        SerialLog = nullptr;
        Log.reset();
    }
    std::string LogText() const { return Cp1251ToUtf8(Dir.Read("Kavlo.log")); }

    // A writer on the queue with short pauses, not started.
    std::unique_ptr<AlarmsDataBaseThread> MakeWriter(DBALARMS& queue, const DBSETTINGS& settings,
                                                     bool log = false) {
        auto writer = std::make_unique<AlarmsDataBaseThread>(queue, settings, log);
        writer->RetryPause = std::chrono::milliseconds(20);
        return writer;
    }

    TempFolder Dir;
    std::unique_ptr<SERIAL_LOG> Log;
};

// Opens a scratch database with the schema on the test server, or skips (fails under scripts/test).
#define OPEN_SCRATCH_DATABASE(db, withSchema)                                                                \
    if (TestDatabaseConnInfo().empty()) {                                                                    \
        if (TestDatabaseRequired())                                                                          \
            FAIL() << "KAVLO_TEST_DATABASE is not set";                                                      \
        GTEST_SKIP() << "no test database (run scripts/test)";                                               \
    }                                                                                                        \
    ScratchDatabase db(TestDatabaseConnInfo(), withSchema);                                                  \
    ASSERT_TRUE(db.Ok) << "scratch database " << db.Name

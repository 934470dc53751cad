#pragma once
// The throwaway PostgreSQL server that scripts/test starts for the tests.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <memory>
#include <string>

// libpq connection string of the test server; "" when none was started.
std::string TestDatabaseConnInfo();
// True when scripts/test runs the tests: a missing server is then a failure, not a skip.
bool TestDatabaseRequired();

struct PgConnCloser {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
using PgConnPtr = std::unique_ptr<PGconn, PgConnCloser>;

struct PgResultClearer {
    void operator()(PGresult* res) const { PQclear(res); }
};
using PgResultPtr = std::unique_ptr<PGresult, PgResultClearer>;

// Opens a connection to the test server, or skips (fails under scripts/test) the calling test.
#define CONNECT_TEST_DATABASE(conn)                                                                          \
    const std::string conn##Info = TestDatabaseConnInfo();                                                   \
    if (conn##Info.empty()) {                                                                                \
        if (TestDatabaseRequired())                                                                          \
            FAIL() << "KAVLO_TEST_DATABASE is not set";                                                      \
        GTEST_SKIP() << "no test database (run scripts/test)";                                               \
    }                                                                                                        \
    PgConnPtr conn(PQconnectdb(conn##Info.c_str()));                                                         \
    ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get())

#include "tests/support/test_database.h"

#include <gtest/gtest.h>

// The server is reachable and values travel as parameters, never inside the SQL text.
TEST(TestDatabase, ParameterisedQueryKeepsValuesOutOfTheStatement) {
    CONNECT_TEST_DATABASE(conn);
    const char* values[2] = {"Лифт 1'; DROP TABLE x; --", "42"};
    PgResultPtr res(
        PQexecParams(conn.get(), "SELECT $1::text, $2::int + 1", 2, nullptr, values, nullptr, nullptr, 0));
    ASSERT_EQ(PQresultStatus(res.get()), PGRES_TUPLES_OK) << PQerrorMessage(conn.get());
    EXPECT_STREQ(PQgetvalue(res.get(), 0, 0), values[0]);
    EXPECT_STREQ(PQgetvalue(res.get(), 0, 1), "43");
}
